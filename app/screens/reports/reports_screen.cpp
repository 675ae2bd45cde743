/*
 * Runs the reports page. It watches the store's invoices, customers and debt payments, keeps them
 * in a ReportsScreenState with the period, chart mode and export flag, and redraws every card from
 * one ReportFigures. Incoming lists are coalesced into one refresh per event-loop turn and
 * deferred while the page is hidden. A loading widget shows until the first refresh with data
 * builds the body. An export runs as a coroutine that reports back only if the screen still
 * exists.
 */
#include "app/screens/reports/reports_screen.h"

#include "app/screens/reports/debts_card.h"
#include "app/screens/reports/period_tabs.h"
#include "app/screens/reports/report_card.h"
#include "app/screens/reports/report_range_dialog.h"
#include "app/screens/reports/reports_header.h"
#include "app/screens/reports/reports_icons.h"
#include "app/screens/reports/sales_chart_card.h"
#include "app/screens/sales/sales_icons.h"
#include "app/services/report_export_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/kpi_card.h"
#include "app/widgets/number_text.h"
#include "app/widgets/payment_mix_card.h"
#include "app/widgets/thin_scroll_area.h"
#include "app/widgets/top_products_card.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

namespace zelvanor {

namespace {

// One KPI card's look: an icon made in the card's accent colour, whether that accent is the
// palette's accent rather than its success colour, and the card's delay in milliseconds.
struct KpiLook
{
    QIcon (*icon)(const QColor &);
    bool violet;
    int delayMs;
};
QIcon paymentsIcon(const QColor &color)
{
    return reports::reportsIcon(reports::ReportsIcon::payments, color);
}
QIcon trendingUpIcon(const QColor &color)
{
    return reports::reportsIcon(reports::ReportsIcon::trendingUp, color);
}
QIcon receiptIcon(const QColor &color)
{
    return sales::salesIcon(sales::SalesIcon::receipt, color);
}
// One entry per KPI, in the order ReportFigures::kpis() returns them. buildBody indexes this table
// by that list's positions.
constexpr KpiLook kKpiLooks[] = {
    {&paymentsIcon, true, 0},
    {&trendingUpIcon, false, 60},
    {&receiptIcon, false, 120},
    {&paymentsIcon, true, 180},
};
constexpr int kKpiWidth = 260;
constexpr int kGap = 16;

// Joins the period's index, the profit flag and the bucket count, so the key changes whenever any
// of the three does.
QString chartKey(ReportPeriod period, bool profit, qsizetype buckets)
{
    return QStringLiteral("%1/%2/%3").arg(int(period)).arg(profit).arg(buckets);
}

} // namespace

// The export of one press: the screen may be gone by the time it ends.
struct ReportsExportRun
{
    static QCoro::Task<void> run(QPointer<ReportsScreen> screen,
                                 std::function<ReportExportFigures()> gather, QString storeName)
    {
        // Stays true unless a std::exception escapes the gathering or the writing.
        bool ok = true;
        try {
            // The period's pass over the shop's whole lists runs on a worker too, and the
            // invoices move on with the export, so that the page's thread neither computes nor
            // frees them. Started outside the awaited expressions: GCC 12 mishandles
            // temporaries in one.
            QFuture<ReportExportFigures> gathering = QtConcurrent::run(std::move(gather));
            ReportExportFigures figures = co_await gathering;
            QCoro::Task<QString> writing = ReportExportService::exportInvoicesPdf(
                std::move(figures.invoices), figures.caption, storeName, figures.newCredit,
                figures.profit, figures.revenue);
            co_await writing;
        } catch (const std::exception &) {
            ok = false;
        }
        // The QPointer is null once the screen is destroyed, so a late export touches nothing.
        if (screen)
            screen->finishExport(ok);
    }
};

ReportsScreen::ReportsScreen(const QString &storeId, const QString &storeName,
                             ReportsScreenState::Clock now, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<ReportsScreenState>(std::move(now))),
      m_service(storeId), m_storeName(storeName)
{
    // The page is right-to-left, so a LeftToRight pair in applyLayout puts its first card at the
    // right.
    setLayoutDirection(Qt::RightToLeft);
    m_stack = new QStackedWidget(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_stack);
    // The loading widget is page 0 of the stack. showsLoading() relies on that index, and
    // buildBody adds the report after it.
    m_stack->addWidget(new AppLoading);
    watchLists();
}

ReportsScreen::~ReportsScreen() = default;

bool ReportsScreen::showsLoading() const
{
    return m_stack->currentIndex() == 0;
}

void ReportsScreen::watchLists()
{
    // Each watch stores its list in the state and asks for a refresh. The returned handles are
    // kept in m_watches alongside the screen.
    m_watches.push_back(m_service.watchInvoices([this](const QList<Invoice> &list) {
        m_state->setInvoices(list);
        scheduleRefresh();
    }));
    m_watches.push_back(m_service.watchCustomers([this](const QList<Customer> &list) {
        m_state->setCustomers(list);
        scheduleRefresh();
    }));
    m_watches.push_back(m_service.watchPayments([this](const QList<DebtPayment> &list) {
        m_state->setPayments(list);
        scheduleRefresh();
    }));
}

// Lists that arrive together cost one computation; a hidden page (the shell builds every
// section ahead) computes nothing until it shows.
void ReportsScreen::scheduleRefresh()
{
    // While a refresh is queued, further lists only update the state, which the queued refresh
    // reads.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // A zero delay runs after the current event handling. Using this as the context drops the call
    // if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        if (isVisible())
            refresh();
        else
            m_stale = true;
    });
}

void ReportsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_stale is set by a refresh that came while hidden, and cleared first so each show runs at
    // most one refresh.
    if (m_stale) {
        m_stale = false;
        refresh();
    }
}

void ReportsScreen::refresh()
{
    // Without data the loading page stays and the body is not built.
    if (!m_state->hasData())
        return;
    if (!m_body)
        buildBody();
    // Computed once per refresh, so every card below reads the same snapshot.
    const ReportFigures f = m_state->figures();
    m_tabs->show(m_state->period(), f.caption);
    const QList<ReportKpi> kpis = f.kpis();
    // m_kpis was filled from the same kpis() list in buildBody, so the indices line up.
    for (qsizetype i = 0; i < kpis.size(); ++i) {
        m_kpis[i]->setValue(kpis[i].value);
        m_kpis[i]->setChangePct(kpis[i].change());
    }
    const bool profit = m_state->showsProfit();
    m_chart->show(profit ? f.series.profit : f.series.revenue, f.series.labels, profit,
                  chartKey(m_state->period(), profit, f.series.size()));
    m_payments->setMix(f.paymentMix);
    m_topProducts->setEntries(f.topProducts, f.topRevenue);
    m_debts->show(f.debts, f.oldestUnpaidDays);
    // Each refresh puts the header in step with the state's export flag.
    m_header->setExporting(m_state->isExporting());
}

void ReportsScreen::buildBody()
{
    const AppPalette &p = AppTheme::of(this);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    makeThinScrollArea(scroll, 6, 4);
    m_body = new QWidget;
    auto *centre = new QHBoxLayout(m_body);
    centre->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_content = new QWidget(m_body);
    m_content->setMaximumWidth(kMaxContentWidth);
    centre->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    m_header = new reports::ReportsHeader([this] { exportReport(); }, m_content);
    column->addWidget(m_header);
    m_tabs = new reports::PeriodTabs([this](ReportPeriod period) { tapPeriod(period); }, m_content);
    column->addWidget(m_tabs);

    auto *kpiRow = new QWidget(m_content);
    auto *flow = new FlowLayout(kGap, kpiRow);
    // A default ReportFigures supplies the titles and count flags. Its zero values are replaced on
    // the first refresh.
    const QList<ReportKpi> titles = ReportFigures().kpis();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const KpiLook &look = kKpiLooks[i];
        const QColor accent = look.violet ? p.accent : p.success;
        KpiCardOptions o;
        o.title = titles[i].title;
        o.rawNumber = titles[i].isCount;
        // Counts get no currency suffix.
        o.suffix = titles[i].isCount ? QString() : currencySuffix();
        o.icon = look.icon(accent);
        o.iconColor = accent;
        o.tint = tintOf(accent);
        o.changePct = 0.0;
        o.delayMs = look.delayMs;
        auto *card = new KpiCard(o, kpiRow);
        // The fixed width lets the flow layout wrap the four cards into as many rows as the width
        // needs.
        card->setFixedWidth(kKpiWidth);
        flow->addWidget(card);
        m_kpis.append(card);
    }
    column->addWidget(kpiRow);

    m_chart = new reports::SalesChartCard(
        [this](bool showsProfit) {
            // A press on the mode already shown does nothing, so no refresh runs.
            if (showsProfit == m_state->showsProfit())
                return;
            m_state->setShowsProfit(showsProfit);
            refresh();
        },
        m_content);
    m_payments = new PaymentMixCard(QStringLiteral("طرق الدفع"), reports::kReportCardLook,
                                    {12, 12, 13, 13.5}, m_content);
    m_topProducts = new TopProductsCard(QStringLiteral("أكثر المنتجات مبيعاً"),
                                        QStringLiteral("ما أكو مبيعات بهاي الفترة"),
                                        reports::kReportCardLook, {10, QFont::Bold, 80}, m_content);
    m_debts = new reports::DebtsCard(m_content);
    m_upperPair = new QBoxLayout(QBoxLayout::LeftToRight);
    m_upperPair->setSpacing(kGap);
    // These stretches split the side-by-side rows 16:10 and 13:10. applyLayout sets them again, or
    // zero when the pairs are stacked.
    m_upperPair->addWidget(m_chart, 16);
    m_upperPair->addWidget(m_payments, 10);
    m_lowerPair = new QBoxLayout(QBoxLayout::LeftToRight);
    m_lowerPair->setSpacing(kGap);
    m_lowerPair->addWidget(m_topProducts, 13);
    m_lowerPair->addWidget(m_debts, 10);
    column->addLayout(m_upperPair);
    column->addLayout(m_lowerPair);
    column->addStretch(1);

    scroll->setWidget(m_body);
    m_stack->addWidget(scroll);
    m_stack->setCurrentWidget(scroll);
    // Also called here, not only on resize, because the body is built after the screen already has
    // its width.
    applyLayout();
}

void ReportsScreen::applyLayout()
{
    if (!m_body)
        return;
    // The content's width is the screen minus padding on both sides, capped at kMaxContentWidth.
    // At kPairsFrom or more, the pairs sit side by side.
    const int content = qMin(width() - 2 * kPadding, kMaxContentWidth);
    m_sideBySide = content >= kPairsFrom;
    // In a right-to-left page LeftToRight puts the first card at the right.
    const auto direction = m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    m_upperPair->setDirection(direction);
    m_lowerPair->setDirection(direction);
    // Stretch is zero in the stacked column, where no ratio applies.
    m_upperPair->setStretch(0, m_sideBySide ? 16 : 0);
    m_upperPair->setStretch(1, m_sideBySide ? 10 : 0);
    m_lowerPair->setStretch(0, m_sideBySide ? 13 : 0);
    m_lowerPair->setStretch(1, m_sideBySide ? 10 : 0);
}

void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void ReportsScreen::tapPeriod(ReportPeriod period)
{
    // Periods the state says open no picker are selected and shown at once. The others go through
    // the range dialog first.
    if (!ReportsScreenState::opensPicker(period)) {
        m_state->selectPeriod(period);
        refresh();
        return;
    }
    const ReportsScreenState::PickerLimits limits = m_state->pickerLimits();
    reports::openReportRangeDialog(
        this, limits.firstDay, limits.lastDay, m_state->customRange(),
        [screen = QPointer<ReportsScreen>(this)](std::optional<PickedDays> picked) {
            if (!screen)
                return;
            screen->m_state->finishPicking(picked);
            screen->refresh();
        });
}

void ReportsScreen::exportReport()
{
    // Nothing happens without data, or when the state does not begin an export.
    if (!m_state->hasData() || !m_state->beginExport())
        return;
    // The header exists only once the body is built, which a hidden screen with data may not have
    // done yet.
    if (m_header)
        m_header->setExporting(true);
    // exportFigures supplies the gathering function that ReportsExportRun runs on a worker thread.
    ReportsExportRun::run(this, m_state->exportFigures(), m_storeName);
}

void ReportsScreen::finishExport(bool ok)
{
    // Runs for success and failure alike: it clears the state's export flag, restores the button
    // and shows a toast for the outcome.
    m_state->endExport();
    if (m_header)
        m_header->setExporting(false);
    showAppToast(this, ok ? QStringLiteral("تم حفظ الملف بمجلد التنزيلات وفتحه")
                          : QStringLiteral("صار خطأ بالتصدير، حاول مرة ثانية"));
}

} // namespace zelvanor
