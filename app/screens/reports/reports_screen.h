#pragma once

#include "app/screens/reports/reports_screen_state.h"
#include "app/services/store_data_service.h"
#include "engine/subscription.h"

#include <QList>
#include <QWidget>

#include <memory>

class QBoxLayout;
class QStackedWidget;

namespace zelvanor {

class KpiCard;
class PaymentMixCard;
class TopProductsCard;

namespace reports {
class DebtsCard;
class PeriodTabs;
class ReportsHeader;
class SalesChartCard;
} // namespace reports

// The reports section: one shop's figures for a period against the period before, the chart,
// the payment mix, the best sellers, the debts, and the export of the period as a PDF. The rules
// live in ReportsScreenState; this draws them and forwards taps.
class ReportsScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPadding = 26;
    static constexpr int kMaxContentWidth = 1320;
    static constexpr int kPairsFrom = 821; // content widths above 820 px put cards side by side

    ReportsScreen(const QString &storeId, const QString &storeName,
                  ReportsScreenState::Clock now = &QDateTime::currentDateTime,
                  QWidget *parent = nullptr);
    ~ReportsScreen() override;

    ReportsScreenState &state() const { return *m_state; }
    bool showsLoading() const;
    QWidget *body() const { return m_body; }
    reports::ReportsHeader *header() const { return m_header; }
    reports::PeriodTabs *tabs() const { return m_tabs; }
    const QList<KpiCard *> &kpiCards() const { return m_kpis; }
    reports::SalesChartCard *chartCard() const { return m_chart; }
    PaymentMixCard *paymentsCard() const { return m_payments; }
    TopProductsCard *topProductsCard() const { return m_topProducts; }
    reports::DebtsCard *debtsCard() const { return m_debts; }
    bool pairsSideBySide() const { return m_sideBySide; }

    // What a tap on a tab does (the custom one opens the range picker first).
    void tapPeriod(ReportPeriod period);
    void exportReport();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void watchLists();
    void scheduleRefresh();
    void refresh();
    void buildBody();
    void applyLayout();
    void finishExport(bool ok);
    friend struct ReportsExportRun;

    std::unique_ptr<ReportsScreenState> m_state;
    StoreDataService m_service;
    QString m_storeName;
    std::vector<Subscription> m_watches;
    bool m_refreshQueued = false;
    bool m_stale = false;

    QStackedWidget *m_stack;
    QWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    reports::ReportsHeader *m_header = nullptr;
    reports::PeriodTabs *m_tabs = nullptr;
    QList<KpiCard *> m_kpis;
    reports::SalesChartCard *m_chart = nullptr;
    PaymentMixCard *m_payments = nullptr;
    TopProductsCard *m_topProducts = nullptr;
    reports::DebtsCard *m_debts = nullptr;
    QBoxLayout *m_upperPair = nullptr;
    QBoxLayout *m_lowerPair = nullptr;
    bool m_sideBySide = false;
};

} // namespace zelvanor
