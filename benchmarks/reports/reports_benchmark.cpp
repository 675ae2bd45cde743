// The reports page on the big shop: exporting the newest 1,000 and 10,000 invoices as the PDF
// report, directly and through the page's button, with the GUI thread's longest stall
// meanwhile, and computing every figure of each period from the shop's whole lists (which the
// page does on the GUI thread at every delivery).
#include "app/app_services.h"
#include "app/models/invoice.h"
#include "app/screens/reports/reports_screen.h"
#include "app/screens/reports/reports_screen_state.h"
#include "app/services/report_export_service.h"
#include "app/services/store_data_service.h"
#include "benchmarks/support/big_shop.h"
#include "plugins/url_opener/url_opener.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace zelvanor;
using bench::BigShop;

namespace {

// Takes the file and opens nothing.
class SilentOpener : public urlopener::UrlOpener
{
public:
    QCoro::Task<bool> open(QUrl) override { co_return true; }
};

// The big shop's three lists as the reports page receives them, newest first.
struct ShopLists
{
    ShopLists() : shop(BigShop::instance()), service(shop.storeId())
    {
        AppServices::install(shop.backend(), std::make_shared<SilentOpener>());
        bool invoices = false, customers = false, payments = false;
        watches.push_back(service.watchInvoices([&, this](const QList<Invoice> &list) {
            lists.invoices = list;
            invoices = true;
        }));
        watches.push_back(service.watchCustomers([&, this](const QList<Customer> &list) {
            lists.customers = list;
            customers = true;
        }));
        watches.push_back(service.watchPayments([&, this](const QList<DebtPayment> &list) {
            lists.payments = list;
            payments = true;
        }));
        QEventLoop loop;
        while (!(invoices && customers && payments))
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        watches.clear(); // the lists stay as delivered
    }

    BigShop &shop;
    StoreDataService service;
    std::vector<Subscription> watches;
    ReportInputs lists;
};

ShopLists &shopLists()
{
    static ShopLists s;
    return s;
}

// The newest `count` invoices with the three sums the page hands the export.
struct ExportInput
{
    QList<Invoice> invoices;
    double newCredit = 0;
    double profit = 0;
    double revenue = 0;
};

ExportInput newestInvoices(qsizetype count)
{
    ExportInput input;
    input.invoices =
        shopLists().lists.invoices.first(qMin(count, shopLists().lists.invoices.size()));
    for (const Invoice &invoice : input.invoices) {
        input.newCredit += invoice.debtAmount();
        input.profit += invoice.realizedProfit();
        input.revenue += invoice.total;
    }
    return input;
}

// A timer firing as often as it can on the GUI thread: the longest gap between two ticks is the
// thread's longest stall. The kernel's account of the thread (schedstat) splits a gap into
// work done on the thread and time spent waiting in a run queue for a processor that the
// machine's other load holds; the rest of a gap is the thread blocked.
class StallProbe
{
public:
    struct Gap
    {
        double wallMs = 0;
        double runMs = 0;
        double queuedMs = 0;
    };

    StallProbe() : m_schedstat(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_sinceTick.start();
        m_atTick = threadTimes();
        m_ticker.start();
    }
    ~StallProbe()
    {
        if (m_schedstat >= 0)
            ::close(m_schedstat);
    }
    StallProbe(const StallProbe &) = delete;
    StallProbe &operator=(const StallProbe &) = delete;

    void stop()
    {
        tick();
        m_ticker.stop();
    }
    const Gap &longest() const { return m_longest; }
    double busiestMs() const { return m_busiestMs; }

private:
    // Time on a processor and time queued for one, in ms.
    Gap threadTimes() const
    {
        char text[128] = {};
        if (m_schedstat < 0 || ::pread(m_schedstat, text, sizeof text - 1, 0) <= 0)
            return {};
        unsigned long long runNs = 0, queuedNs = 0;
        std::sscanf(text, "%llu %llu", &runNs, &queuedNs);
        return {0, double(runNs) / 1e6, double(queuedNs) / 1e6};
    }
    void tick()
    {
        const Gap now = threadTimes();
        const Gap gap{double(m_sinceTick.nsecsElapsed()) / 1e6, now.runMs - m_atTick.runMs,
                      now.queuedMs - m_atTick.queuedMs};
        if (gap.wallMs > m_longest.wallMs)
            m_longest = gap;
        m_busiestMs = qMax(m_busiestMs, gap.runMs);
        m_atTick = now;
        m_sinceTick.restart();
    }

    int m_schedstat;
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    Gap m_atTick;
    Gap m_longest;
    double m_busiestMs = 0;
};

// Over a benchmark's iterations: the GUI thread's longest stall with its split, its busiest
// gap, and both threads' CPU time per iteration (what the export costs whatever the load).
class ExportCounters
{
public:
    ExportCounters() : m_cpuBefore(std::clock()) {}
    void add(const StallProbe &probe)
    {
        if (probe.longest().wallMs > m_longest.wallMs)
            m_longest = probe.longest();
        m_busiestMs = qMax(m_busiestMs, probe.busiestMs());
    }
    void report(benchmark::State &state, qsizetype invoices) const
    {
        state.counters["invoices"] = double(invoices);
        state.counters["gui_stall_ms_max"] = m_longest.wallMs;
        state.counters["stall_run_ms"] = m_longest.runMs;
        state.counters["stall_queued_ms"] = m_longest.queuedMs;
        state.counters["gui_busy_ms_max"] = m_busiestMs;
        state.counters["process_cpu_s"] =
            double(std::clock() - m_cpuBefore) / CLOCKS_PER_SEC / double(state.iterations());
    }

private:
    std::clock_t m_cpuBefore;
    StallProbe::Gap m_longest;
    double m_busiestMs = 0;
};

void BM_ExportNewestInvoices(benchmark::State &state)
{
    const ExportInput input = newestInvoices(state.range(0));
    QTemporaryDir folder;
    ReportExportSetup setup;
    // ZELVANOR_REPORT_DIR keeps the reports for a look (one per size: the name stamps the size).
    const QString kept = qEnvironmentVariable("ZELVANOR_REPORT_DIR");
    setup.downloadsDir = kept.isEmpty() ? folder.path() : kept;
    if (!kept.isEmpty()) {
        const QDateTime stamp(QDate(2000, 1, 1),
                              QTime(0, 0).addSecs(60 * int(state.range(0) % 1440)));
        setup.now = [stamp] { return stamp; };
    }
    ExportCounters counters;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        StallProbe probe;
        QCoro::Task<QString> exporting = ReportExportService::exportInvoicesPdf(
            input.invoices, QStringLiteral("كانون الأول 2026"), QStringLiteral("محل النور"),
            input.newCredit, input.profit, input.revenue, setup);
        QCoro::waitFor(std::move(exporting));
        probe.stop();
        counters.add(probe);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
    }
    counters.report(state, input.invoices.size());
}
BENCHMARK(BM_ExportNewestInvoices)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The user's path: the shown page's export button over a custom range of whole days holding
// at least the given number of the newest invoices, from the press until the toast shows.
// Includes the period's figures at the press, the spinner and the hand-back.
void BM_ExportFromTheScreen(benchmark::State &state)
{
    ShopLists &s = shopLists();
    // The report lands in the Downloads folder of a home of its own.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    {
        ReportsScreen screen(s.shop.storeId(), QStringLiteral("محل النور"),
                             [&s] { return s.shop.filledAt(); });
        screen.resize(1280, 800);
        screen.show();
        while (screen.showsLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The cards' rise-in ends before the press, as it would under a user's eyes.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qsizetype newest = qMin(qsizetype(state.range(0)), s.lists.invoices.size());
        const QDate first = s.lists.invoices[newest - 1].createdAt->toLocalTime().date();
        screen.state().finishPicking(PickedDays{first, s.shop.filledAt().date()});
        ExportCounters counters;
        for (auto _ : state) {
            QElapsedTimer wall;
            wall.start();
            StallProbe probe;
            screen.exportReport();
            while (screen.state().isExporting())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            probe.stop();
            counters.add(probe);
            state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        }
        counters.report(state, screen.state().figures().invoices.size());
    }
    qputenv("HOME", realHome);
    if (!realConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", realConfig);
}
BENCHMARK(BM_ExportFromTheScreen)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Every figure, series and card list of one period, from the whole lists at the fill's moment.
void BM_FiguresOfPeriod(benchmark::State &state)
{
    ShopLists &s = shopLists();
    ReportsScreenState page([&s] { return s.shop.filledAt(); });
    page.setInvoices(s.lists.invoices);
    page.setCustomers(s.lists.customers);
    page.setPayments(s.lists.payments);
    const auto period = ReportPeriod(state.range(0));
    if (period == ReportPeriod::custom) // the whole year of records
        page.finishPicking(
            PickedDays{s.shop.filledAt().date().addYears(-1), s.shop.filledAt().date()});
    page.selectPeriod(period);
    qsizetype inPeriod = 0;
    for (auto _ : state) {
        const ReportFigures figures = page.figures();
        inPeriod = figures.invoiceCount;
        benchmark::DoNotOptimize(figures.revenue);
    }
    state.SetLabel(reportPeriodLabel(period).toStdString());
    state.counters["invoices_in_period"] = double(inPeriod);
    state.counters["invoices_in_all"] = double(s.lists.invoices.size());
}
BENCHMARK(BM_FiguresOfPeriod)
    ->DenseRange(int(ReportPeriod::today), int(ReportPeriod::custom))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AppServices::reset();
    return 0;
}
