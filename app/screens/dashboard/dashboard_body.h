#pragma once

#include "app/screens/dashboard/dashboard_kpi_cards.h"
#include "app/screens/shell/navigation.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QVBoxLayout;

namespace zelvanor {

class CardPair;
class DashboardFigures;
class DebtorsCard;
class LineChartCard;
class LowStockCard;
class PaymentMixCard;
class TodaysInvoicesCard;
class TopProductsCard;

// The dashboard's column, at most 1320 px wide: the hero, the new-sale button and the five
// titled sections with their cards. Built once; each delivery hands it new figures.
class DashboardBody : public QWidget
{
    Q_OBJECT
public:
    DashboardBody(bool isManager, OnNavigate onNavigate, QWidget *parent = nullptr);
    ~DashboardBody() override;

    void show(const DashboardFigures &figures);
    // The width the shell gives the dashboard and the content's width inside the margins.
    void setWidths(int dashboardWidth, int contentWidth);

    const DashboardKpiCards &kpis() const { return *m_kpis; }
    QPushButton *newSaleButton() const { return m_newSale; }
    CardPair *salesPair() const { return m_salesPair; }
    LineChartCard *chartCard() const { return m_chart; }
    PaymentMixCard *paymentsCard() const { return m_payments; }
    TopProductsCard *topProductsCard() const { return m_topProducts; }
    LowStockCard *lowStockCard() const { return m_lowStock; }
    DebtorsCard *debtorsCard() const { return m_debtors; }
    TodaysInvoicesCard *invoicesCard() const { return m_invoices; }

    static constexpr int kMaxWidth = 1320;

private:
    void addSection(QVBoxLayout *column, const QIcon &icon, const QString &title,
                    const QList<QWidget *> &content);

    OnNavigate m_onNavigate;
    std::unique_ptr<DashboardKpiCards> m_kpis;
    QPushButton *m_newSale;
    LineChartCard *m_chart;
    PaymentMixCard *m_payments;
    CardPair *m_salesPair;
    TopProductsCard *m_topProducts;
    LowStockCard *m_lowStock;
    DebtorsCard *m_debtors;
    TodaysInvoicesCard *m_invoices;
};

} // namespace zelvanor
