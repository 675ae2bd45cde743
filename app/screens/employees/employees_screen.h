#pragma once

#include "app/screens/employees/employees_screen_state.h"
#include "app/services/auth_service.h"
#include "engine/subscription.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zelvanor {

class AddEmployeeDialog;

// The employees section: the shop's employee accounts, newest first, an add button that
// creates one through the account service, and a delete button per row.
class EmployeesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeesScreen(QString storeId, QWidget *parent = nullptr);

    const EmployeesScreenState &state() const { return m_state; }
    QPushButton *addButton() const { return m_add; }
    QWidget *currentListArea() const;
    QLabel *emptyLine() const { return m_empty; }
    // The rows as shown, in order.
    QList<QWidget *> rows() const;

    AddEmployeeDialog *openAddDialog();
    void removeEmployee(const QString &userId);

private:
    QWidget *buildList();
    QWidget *employeeRow(const AppUser &employee, qsizetype index);
    void rebuildRows();

    QString m_storeId;
    std::optional<AuthService> m_auth;
    EmployeesScreenState m_state;
    Subscription m_employees;
    QPushButton *m_add = nullptr;
    QStackedWidget *m_area = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_rows = nullptr;
};

} // namespace zelvanor
