#pragma once

#include "app/models/store.h"
#include "app/screens/admin/stored_code_row_state.h"
#include "app/services/auth_service.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace zelvanor {

class AppDialogFrame;

// A shop account's details: contact and sign-in data, the administrator's stored copy of the
// manager's code (read, shown, copied and replaced), the sign-in address, and the way to
// delete the whole account.
class AccountDetailsDialog : public QWidget
{
    Q_OBJECT
public:
    AccountDetailsDialog(Store store, AuthService auth, QWidget *parent = nullptr);

    static AccountDetailsDialog *open(QWidget *context, const Store &store,
                                      const AuthService &auth);

    const StoredCodeRowState &codeRow() const { return m_code; }
    QLabel *codeValueLabel() const { return m_codeValue; }
    // What can be done about the stored code's state; hidden when nothing is to be said.
    QLabel *codeNoteLabel() const { return m_codeNote; }
    QToolButton *revealButton() const { return m_reveal; }
    QToolButton *copyButton() const { return m_copy; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *copyAddressButton() const { return m_copyAddress; }
    QPushButton *deleteButton() const { return m_delete; }
    // The edit dialog while it is open.
    AppDialogFrame *editDialog() const;

private:
    QWidget *row(const QString &label, const QString &value);
    QWidget *passwordRow();
    QWidget *resetHint();
    void editPassword();
    void refreshCode();

    Store m_store;
    AuthService m_auth;
    StoredCodeRowState m_code;
    QLabel *m_codeValue = nullptr;
    QLabel *m_codeNote = nullptr;
    QToolButton *m_reveal = nullptr;
    QToolButton *m_copy = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_copyAddress = nullptr;
    QPushButton *m_delete = nullptr;
    QPointer<QWidget> m_editContent;
};

} // namespace zelvanor
