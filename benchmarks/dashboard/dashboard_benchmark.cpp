// The dashboard on the big shop (benchmarks/support/big_shop.h): every figure
// computed from the five whole lists, and the time from a sale's checkout until
// the dashboard shows figures that hold it, through the real live lists.
#include "app/screens/dashboard/dashboard_figures.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/services/store_data_service.h"
#include "benchmarks/support/big_shop.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

using namespace zelvanor;

namespace {

using bench::BigShop;

// The five lists of the big shop as the live lists deliver them.
const DashboardLists &bigShopLists()
{
    static const DashboardLists lists = [] {
        BigShop &shop = BigShop::instance();
        const StoreDataService service(shop.storeId());
        std::optional<QList<Invoice>> invoices;
        std::optional<QList<Product>> products;
        std::optional<QList<Customer>> customers;
        std::optional<QList<DebtPayment>> payments;
        std::optional<QList<Expense>> expenses;
        std::vector<Subscription> watches;
        watches.push_back(service.watchInvoices([&](const auto &l) { invoices = l; }));
        watches.push_back(service.watchProducts([&](const auto &l) { products = l; }));
        watches.push_back(service.watchCustomers([&](const auto &l) { customers = l; }));
        watches.push_back(service.watchPayments([&](const auto &l) { payments = l; }));
        watches.push_back(service.watchExpenses([&](const auto &l) { expenses = l; }));
        QEventLoop loop;
        while (!invoices || !products || !customers || !payments || !expenses)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        return DashboardLists{*invoices, *products, *customers, *payments, *expenses};
    }();
    return lists;
}

// Every figure, list and series of the dashboard, as each delivery recomputes
// them.
void BM_AllFiguresOfTheBigShop(benchmark::State &state)
{
    const DashboardLists &lists = bigShopLists();
    const QDateTime now = QDateTime::currentDateTime();
    qsizetype today = 0;
    for (auto _ : state) {
        DashboardFigures figures = DashboardFigures::compute(lists, now);
        today = figures.invoicesToday();
        benchmark::DoNotOptimize(figures);
    }
    state.counters["invoices"] = double(lists.invoices.size());
    state.counters["today"] = double(today);
}
BENCHMARK(BM_AllFiguresOfTheBigShop)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

void runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    while (!done())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

// A manager's dashboard on the big shop, built once as the shell builds it, with its first
// figures shown and its entrances over.
struct ShownDashboard
{
    ShownDashboard()
        : screen(BigShop::instance().storeId(), true,
                 [](const QString &, const std::optional<QString> &) {})
    {
        screen.resize(1280, 800);
        QObject::connect(&screen, &DashboardScreen::figuresShown, [this] { shown = Clock::now(); });
        runUntil([this] { return screen.figures().has_value(); });
        QTest::qWait(1500);
    }

    DashboardScreen screen;
    Clock::time_point shown;
};

// The last second of the day before the big shop's newest sale: a whole day of sales and
// payments in today's feed, whatever the hour the shop was dated from (just after midnight,
// today holds almost nothing).
QDateTime endOfAWholeDay()
{
    QDateTime newest;
    for (const Invoice &invoice : bigShopLists().invoices) {
        if (invoice.createdAt && (!newest.isValid() || *invoice.createdAt > newest))
            newest = *invoice.createdAt;
    }
    return QDateTime(newest.date().addDays(-1), QTime(23, 59, 59));
}

// From the lists' first delivery to the first figures on a new dashboard: every card and
// today's whole feed (a whole day of the big shop) built once.
void BM_FirstFiguresOnANewDashboard(benchmark::State &state)
{
    const QDateTime now = endOfAWholeDay();
    for (auto _ : state) {
        const auto start = Clock::now();
        DashboardScreen screen(BigShop::instance().storeId(), true,
                               [](const QString &, const std::optional<QString> &) {});
        screen.setClock([now] { return now; });
        screen.resize(1280, 800);
        runUntil([&] { return screen.figures().has_value(); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["feed"] = double(screen.figures()->feed.size());
    }
}
BENCHMARK(BM_FirstFiguresOnANewDashboard)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// From the checkout call until the dashboard shows figures holding the new sale: the commit,
// the live lists' new snapshots, the recomputation and the cards' update. The first sale is
// reported apart.
void BM_SaleUntilDashboardFigures(benchmark::State &state)
{
    static ShownDashboard dashboard;
    BigShop &shop = BigShop::instance();
    const StoreDataService service(shop.storeId());
    DashboardScreen &screen = dashboard.screen;
    static qint64 n = shop.sizes().invoices + 1000000;
    double first = -1;
    for (auto _ : state) {
        const qsizetype before = screen.figures()->lists().invoices.size();
        const auto start = Clock::now();
        QCoro::Task<void> task = service.checkout(
            shop.saleLines(n), 15000, 5000, PaymentMethod::cash, QStringLiteral("زبون"),
            BigShop::customerPhone(int(n % shop.sizes().debtors)), QStringLiteral("الموظف"));
        ++n;
        runUntil([&] { return screen.figures()->lists().invoices.size() == before + 1; });
        const double seconds = std::chrono::duration<double>(dashboard.shown - start).count();
        state.SetIterationTime(seconds);
        if (first < 0)
            first = seconds;
        QCoro::waitFor(std::move(task));
        // The sale's other lists (products, customers) settle before the next one.
        QTest::qWait(50);
    }
    state.counters["first_sale_ms"] = 1000 * first;
    state.counters["invoices"] = double(screen.figures()->lists().invoices.size());
}
BENCHMARK(BM_SaleUntilDashboardFigures)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

} // namespace
