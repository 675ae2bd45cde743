#pragma once

#include "app/screens/dashboard/dashboard_figures.h"
#include "app/screens/shell/navigation.h"
#include "engine/subscription.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QStackedWidget;

namespace zelvanor {

class DashboardBody;

// The shell's first section: today's figures of the shop from five live lists (invoices,
// products, customers, debt payments, expenses), recomputed from the whole lists at every
// delivery, with cards that lead to the sections where their records are handled. Shows the
// loading indicator while any list has no value.
class DashboardScreen : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    DashboardScreen(QString storeId, bool isManager, OnNavigate onNavigate,
                    QWidget *parent = nullptr);
    ~DashboardScreen() override;

    // Where "now" comes from (the local current time unless a test fixes it).
    void setClock(Clock clock);

    bool loading() const;
    // The figures last shown; none while loading.
    const std::optional<DashboardFigures> &figures() const { return m_figures; }
    // Built with the first complete set of lists.
    DashboardBody *body() const { return m_body; }
    QScrollArea *scrollArea() const { return m_scroll; }

    static constexpr int kMargin = 26;

signals:
    // Every time new figures are on the screen.
    void figuresShown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void listen();
    void scheduleRefresh();
    void refresh();
    void applyWidths();

    QString m_storeId;
    bool m_isManager;
    OnNavigate m_onNavigate;
    Clock m_clock;
    std::optional<QList<Invoice>> m_invoices;
    std::optional<QList<Product>> m_products;
    std::optional<QList<Customer>> m_customers;
    std::optional<QList<DebtPayment>> m_payments;
    std::optional<QList<Expense>> m_expenses;
    std::optional<DashboardFigures> m_figures;
    bool m_refreshQueued = false;

    QStackedWidget *m_stack;
    QScrollArea *m_scroll;
    QWidget *m_content;
    DashboardBody *m_body = nullptr;
    std::vector<Subscription> m_watches;
};

} // namespace zelvanor
