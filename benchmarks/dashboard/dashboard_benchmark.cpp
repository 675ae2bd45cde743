// The dashboard on the big shop (benchmarks/support/big_shop.h): every figure
// computed from the five whole lists, and the time from a sale's checkout until
// the dashboard shows figures that hold it, through the real live lists.
#include "app/screens/dashboard/dashboard_figures.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/services/store_data_service.h"
#include "benchmarks/support/big_shop.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <chrono>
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

// From the checkout call until a dashboard on the shop shows figures holding
// the new sale: the commit, the live lists' new snapshots, and the
// recomputation.
void BM_SaleUntilDashboardFigures(benchmark::State &state)
{
    BigShop &shop = BigShop::instance();
    const StoreDataService service(shop.storeId());
    DashboardScreen screen(shop.storeId(), true,
                           [](const QString &, const std::optional<QString> &) {});
    screen.resize(1280, 800);
    std::chrono::steady_clock::time_point shown;
    QObject::connect(&screen, &DashboardScreen::figuresShown,
                     [&] { shown = std::chrono::steady_clock::now(); });
    QEventLoop loop;
    while (!screen.figures())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    qint64 n = shop.sizes().invoices + 1000000;
    for (auto _ : state) {
        const qsizetype before = screen.figures()->lists().invoices.size();
        const auto start = std::chrono::steady_clock::now();
        QCoro::Task<void> task = service.checkout(
            shop.saleLines(n), 15000, 5000, PaymentMethod::cash, QStringLiteral("زبون"),
            BigShop::customerPhone(int(n % shop.sizes().debtors)), QStringLiteral("الموظف"));
        ++n;
        while (!screen.figures() || screen.figures()->lists().invoices.size() != before + 1 ||
               screen.figures()->invoicesToday() == 0)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        QCoro::waitFor(std::move(task));
        // The sale's other lists (products, customers) settle before the next one.
        loop.processEvents(QEventLoop::AllEvents, 50);
    }
    state.counters["invoices"] = double(screen.figures()->lists().invoices.size());
}
BENCHMARK(BM_SaleUntilDashboardFigures)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
