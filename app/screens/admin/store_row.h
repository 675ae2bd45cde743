#pragma once

#include "app/models/store.h"
#include "app/services/auth_service.h"
#include "engine/subscription.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace zelvanor {

// One shop of the console's table: its name and user name, its owner and phone, and the live
// count of its employees. A press on the employees cell opens the employees, anywhere else the
// account details.
class StoreRow : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void(const Store &)>;

    StoreRow(Store store, const AuthService &auth, Action onEmployees, Action onDetails,
             QWidget *parent = nullptr);

    const Store &store() const { return m_store; }
    // The same shop with changed fields (the employees list stays).
    void setStore(const Store &store);
    int employeeCount() const { return m_employeeCount; }
    QRect employeesCell() const;

    // The cells' widths, shared with the header row.
    static constexpr int kShopStretch = 22;
    static constexpr int kOwnerStretch = 16;
    static constexpr int kEmployeesStretch = 8;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showStore();

    Store m_store;
    Action m_onEmployees;
    Action m_onDetails;
    Subscription m_employees;
    int m_employeeCount = 0;
    bool m_hovered = false;
    QLabel *m_name;
    QLabel *m_username;
    QLabel *m_owner;
    QLabel *m_phone;
    QLabel *m_count;
    QWidget *m_countCell;
};

} // namespace zelvanor
