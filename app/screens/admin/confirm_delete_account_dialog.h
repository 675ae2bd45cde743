#pragma once

#include "app/models/store.h"
#include "app/screens/admin/delete_confirm_state.h"
#include "app/services/auth_service.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace zelvanor {

class BusyButton;

// The confirmation on top of the account details: the owner's phone typed again, then the
// whole shop account deleted with its progress shown; a failed attempt can be retried.
class ConfirmDeleteAccountDialog : public QWidget
{
    Q_OBJECT
public:
    ConfirmDeleteAccountDialog(Store store, AuthService auth, QWidget *parent = nullptr);

    // `details` is the account-details content beneath, closed with it after a deletion.
    static ConfirmDeleteAccountDialog *open(QWidget *details, const Store &store,
                                            const AuthService &auth);

    const DeleteConfirmState &state() const { return m_state; }
    QLineEdit *confirmationEdit() const { return m_confirmation; }
    BusyButton *deleteButton() const { return m_delete; }
    BusyButton *cancelButton() const { return m_cancel; }
    QLabel *progressLabel() const { return m_progress; }
    QLabel *errorLabel() const { return m_error; }

private:
    void deleteAccount();
    void deleted();
    void refresh();

    Store m_store;
    AuthService m_auth;
    DeleteConfirmState m_state;
    QPointer<QWidget> m_details;
    QLineEdit *m_confirmation;
    QLabel *m_progress;
    QLabel *m_error;
    BusyButton *m_delete;
    BusyButton *m_cancel;
};

} // namespace zelvanor
