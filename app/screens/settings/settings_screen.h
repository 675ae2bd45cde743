#pragma once

#include "app/models/app_user.h"
#include "app/models/store.h"
#include "app/screens/settings/settings_screen_state.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zelvanor {

class ProgressButton;

// The "settings" section: the shop's details (or an employee's own), the update check and the
// card about the developer, in one scrolling column at most 640 px wide.
class SettingsScreen : public QWidget
{
    Q_OBJECT
public:
    SettingsScreen(AppUser user, Store store, QWidget *parent = nullptr);
    ~SettingsScreen() override;

    SettingsScreenState &state() { return m_state; }
    QLabel *infoTitle() const { return m_infoTitle; }
    // The information rows as shown: each label and its value.
    QList<QPair<QString, QString>> shownRows() const;
    // The pencil beside the WhatsApp number; none for an employee.
    QToolButton *editWhatsappButton() const { return m_editWhatsapp; }
    ProgressButton *updateButton() const { return m_updateButton; }
    QPushButton *contactButton() const { return m_contactButton; }

    static constexpr int kMaxColumnWidth = 640;

private:
    void buildInfoCard(QVBoxLayout *page);
    void buildSystemCard(QVBoxLayout *page);
    void buildDeveloperCard(QVBoxLayout *page);
    QWidget *infoRow(const SettingsScreenState::InfoRow &row);
    void refreshWhatsapp();
    void refreshUpdateButton();
    void checkForUpdate();

    SettingsScreenState m_state;
    QLabel *m_infoTitle = nullptr;
    QList<QPair<QLabel *, QLabel *>> m_rows;
    QToolButton *m_editWhatsapp = nullptr;
    ProgressButton *m_updateButton = nullptr;
    QPushButton *m_contactButton = nullptr;
};

} // namespace zelvanor
