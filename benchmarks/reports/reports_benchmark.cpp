// The reports page on the big shop: exporting the newest 1,000 and 10,000 invoices as the PDF
// report, with the GUI thread's longest stall meanwhile, and computing every figure of each
// period from the shop's whole lists (which the page does on the GUI thread at every delivery).
#include "app/app_services.h"
#include "app/models/invoice.h"
#include "app/screens/reports/reports_screen_state.h"
#include "app/services/report_export_service.h"
#include "app/services/store_data_service.h"
#include "benchmarks/support/big_shop.h"
#include "plugins/url_opener/url_opener.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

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

void BM_ExportNewestInvoices(benchmark::State &state)
{
    const ExportInput input = newestInvoices(state.range(0));
    QTemporaryDir folder;
    ReportExportSetup setup;
    setup.downloadsDir = folder.path();
    double longestStallMs = 0;
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        // A timer firing as often as it can: the gaps between its ticks are the GUI thread's
        // stalls while the export runs.
        QElapsedTimer sinceTick;
        sinceTick.start();
        double stall = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            stall = qMax(stall, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        QCoro::Task<QString> exporting = ReportExportService::exportInvoicesPdf(
            input.invoices, QStringLiteral("كانون الأول 2026"), QStringLiteral("محل النور"),
            input.newCredit, input.profit, input.revenue, setup);
        QCoro::waitFor(std::move(exporting));
        ticker.stop();
        stall = qMax(stall, double(sinceTick.nsecsElapsed()) / 1e6);
        longestStallMs = qMax(longestStallMs, stall);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["invoices"] = double(input.invoices.size());
    state.counters["gui_stall_ms_max"] = longestStallMs;
    // Both threads' CPU time per export: what the export costs whatever the machine's load.
    state.counters["process_cpu_s"] =
        double(std::clock() - cpuBefore) / CLOCKS_PER_SEC / double(state.iterations());
}
BENCHMARK(BM_ExportNewestInvoices)
    ->Arg(1000)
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
