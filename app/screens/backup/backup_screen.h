#pragma once

#include "app/screens/backup/backup_screen_state.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zelvanor {

class BackupHistoryView;
class ProgressButton;

// The "backup" section: the card that records a run, the live history of runs and the card
// that opens a WhatsApp chat with support.
class BackupScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BackupScreen(QString storeId, QWidget *parent = nullptr);
    ~BackupScreen() override;

    BackupScreenState &state() { return m_state; }
    ProgressButton *runButton() const { return m_runButton; }
    // Why the last run was not recorded; hidden otherwise.
    QLabel *runError() const { return m_runError; }
    BackupHistoryView *history() const { return m_history; }
    QPushButton *supportButton() const { return m_supportButton; }

private:
    void buildBackupCard(QVBoxLayout *page);
    void buildSupportCard(QVBoxLayout *page);
    void runBackup();
    void refreshRun();
    void refreshHistory();

    BackupScreenState m_state;
    ProgressButton *m_runButton = nullptr;
    QLabel *m_runError = nullptr;
    BackupHistoryView *m_history = nullptr;
    QPushButton *m_supportButton = nullptr;
};

} // namespace zelvanor
