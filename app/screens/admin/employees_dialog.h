/*
 * Declares the content widget of a shop's employees dialog. It keeps its own copies of the shop
 * and the auth service, an EmployeesDialogState that its private steps read and write, and a
 * Subscription member. It also keeps pointers to the list area, the add button, the form panel and
 * its fields. The public accessors expose those widgets and the state to callers of open().
 */
#pragma once

#include "app/models/store.h"
#include "app/screens/admin/employees_dialog_state.h"
#include "app/services/auth_service.h"
#include "engine/subscription.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace zelvanor {

class AppDialogField;
class BusyButton;

// A shop's employees dialog's content: the live list with a delete icon per row, and the form
// that adds an employee account to the shop.
class EmployeesDialog : public QWidget
{
    Q_OBJECT
public:
    EmployeesDialog(Store store, AuthService auth, QWidget *parent = nullptr);

    static EmployeesDialog *open(QWidget *context, const Store &store, const AuthService &auth);

    const EmployeesDialogState &state() const { return m_state; }
    AppDialogField *field(int index) const { return m_fields.at(index); }
    QPushButton *addButton() const;
    BusyButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const;
    QWidget *formPanel() const { return m_formPanel; }
    QWidget *listArea() const { return m_list; }

    enum FieldIndex { fullName, phone, username, password };

private:
    QWidget *buildForm();
    QWidget *employeeRow(const AppUser &employee);
    void rebuildList();
    void addEmployee();
    void removeEmployee(const QString &userId);
    void refresh();

    Store m_store;
    AuthService m_auth;
    EmployeesDialogState m_state;
    // A Subscription member, as in StoreRow, so it lives and ends with this widget.
    Subscription m_employees;
    QWidget *m_list;
    QVBoxLayout *m_listColumn;
    QLabel *m_removalError;
    QPushButton *m_add;
    QWidget *m_formPanel;
    QList<AppDialogField *> m_fields;
    // Unlike the list-side pointers above, these three start null.
    QLabel *m_error = nullptr;
    BusyButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace zelvanor
