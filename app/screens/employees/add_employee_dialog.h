#pragma once

#include "app/screens/employees/employees_screen_state.h"
#include "app/services/auth_service.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace zelvanor {

class AppDialogActions;
class AppDialogField;
class AppDialogFrame;

// "إضافة عامل جديد": the four fields, the reason of a failed creation above the buttons, and
// the save that creates the account through the account service. A success closes it and
// tells the screen; a failure leaves it open with what was typed.
class AddEmployeeDialog : public QWidget
{
    Q_OBJECT
public:
    enum Field { fullName, phone, username, password };

    // `screen` gets the toast of a made account, even when the dialog was closed meanwhile.
    AddEmployeeDialog(AuthService auth, QString storeId, QWidget *screen,
                      QWidget *parent = nullptr);

    static AddEmployeeDialog *open(QWidget *screen, const AuthService &auth,
                                   const QString &storeId);

    const AddEmployeeState &state() const { return m_state; }
    AppDialogField *field(Field which) const { return m_fields.at(which); }
    AppDialogActions *actions() const { return m_actions; }
    QLabel *errorLabel() const { return m_error; }

    void save();

private:
    friend struct AddEmployeeOutcome;
    void refresh();

    AuthService m_auth;
    QString m_storeId;
    QPointer<QWidget> m_screen;
    AddEmployeeState m_state;
    QList<AppDialogField *> m_fields;
    QLabel *m_error;
    AppDialogActions *m_actions;
};

} // namespace zelvanor
