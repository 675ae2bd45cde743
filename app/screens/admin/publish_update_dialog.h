#pragma once

#include "app/screens/admin/publish_update_state.h"

#include <QWidget>

class QLabel;

namespace zelvanor {

class AppDialogActions;
class AppDialogField;

// Publishes the newest version and its download address into the one version record that every
// shop's update check reads. Reads and writes the record through the default app's database
// itself: one read when it opens, one whole-record write.
class PublishUpdateDialog : public QWidget
{
    Q_OBJECT
public:
    explicit PublishUpdateDialog(QWidget *parent = nullptr);

    // Opens a new dialog over the window of `context`; it reads the record afresh.
    static PublishUpdateDialog *open(QWidget *context);

    const PublishUpdateState &state() const { return m_state; }
    AppDialogField *versionField() const { return m_version; }
    AppDialogField *addressField() const { return m_address; }
    AppDialogActions *actions() const { return m_actions; }
    bool isLoading() const { return m_state.isLoading(); }
    // A failed read or write, shown above the buttons.
    QLabel *errorLine() const { return m_error; }

private:
    QWidget *buildForm();
    void loadCurrent();
    void showLoaded(const PublishUpdateState::Fields &fields, const QString &error);
    void publish();
    void showError(const QString &error);

    PublishUpdateState m_state;
    QWidget *m_loading = nullptr;
    QWidget *m_form = nullptr;
    AppDialogField *m_version = nullptr;
    AppDialogField *m_address = nullptr;
    QLabel *m_error = nullptr;
    AppDialogActions *m_actions = nullptr;
};

} // namespace zelvanor
