#pragma once

#include "app/screens/admin/create_store_form_state.h"
#include "app/services/auth_service.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zelvanor {

class AppDialogActions;
class AppDialogField;

// The create-shop-account dialog's content: the form, then the success view with the sign-in
// number and code to hand to the customer.
class CreateStoreDialog : public QWidget
{
    Q_OBJECT
public:
    CreateStoreDialog(AuthService auth, QString adminId, QWidget *parent = nullptr);

    // Opens the dialog over the window of `context`.
    static CreateStoreDialog *open(QWidget *context, const AuthService &auth,
                                   const QString &adminId);

    const CreateStoreFormState &state() const { return m_state; }
    AppDialogField *field(int index) const { return m_fields.at(index); }
    AppDialogActions *actions() const { return m_actions; }
    QWidget *successView() const { return m_success; }

    enum FieldIndex { storeName, ownerName, email, ownerPhone, username, password };

private:
    QWidget *buildForm();
    QWidget *buildSuccess();
    void submit();
    void created(const CreateStoreInput &input);
    void refresh();

    AuthService m_auth;
    QString m_adminId;
    CreateStoreFormState m_state;
    QList<AppDialogField *> m_fields;
    QLabel *m_error = nullptr;
    AppDialogActions *m_actions = nullptr;
    QVBoxLayout *m_views;
    QWidget *m_form;
    QWidget *m_success;
    QWidget *m_tick = nullptr;
    QLabel *m_phoneValue = nullptr;
    QLabel *m_codeValue = nullptr;
};

} // namespace zelvanor
