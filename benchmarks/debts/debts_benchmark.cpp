// The debts screen's and the sales history's state on the big shop: the time from a sale or a
// payment until both states hold the new figures, through the live lists.
#include "app/screens/debts/debts_screen_state.h"
#include "app/screens/sales_history/sales_history_screen_state.h"
#include "app/services/store_data_service.h"
#include "benchmarks/support/big_shop.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace zelvanor;
using bench::BigShop;
using Clock = std::chrono::steady_clock;

namespace {

// Both screens' states on the big shop, with their first lists in.
struct Screens
{
    Screens()
        : shop(BigShop::instance()), debts(shop.storeId(), QStringLiteral("المحل")),
          history(shop.storeId()), service(shop.storeId())
    {
        debts.watch();
        history.watch();
        // The history's two lists arrive apart: a sale timed before the payments are in would
        // see both arrive at once. The lists are shared, so once these have been handed their
        // first lists the history has been too.
        bool invoicesIn = false, paymentsIn = false;
        const Subscription invoicesSeen =
            service.watchInvoices([&](const QList<Invoice> &) { invoicesIn = true; });
        const Subscription paymentsSeen =
            service.watchPayments([&](const QList<DebtPayment> &) { paymentsIn = true; });
        waitUntil([&] { return debts.hasData() && invoicesIn && paymentsIn; });
    }

    void waitUntil(const std::function<bool()> &done)
    {
        QEventLoop loop;
        while (!done())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }

    BigShop &shop;
    DebtsScreenState debts;
    SalesHistoryScreenState history;
    StoreDataService service;
    qint64 next = 0;
};

Screens &screens()
{
    static Screens s;
    return s;
}

// The seconds from `start` until `done` holds, running the event loop.
double secondsUntil(Screens &s, Clock::time_point start, const std::function<bool()> &done)
{
    s.waitUntil(done);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A credit sale of 15000 with 5000 paid to an existing debtor: from the checkout call until
// each state holds it (the debts' total up by 10000; the history one entry more and 5000 more
// received). The commit's own share is reported beside.
void BM_CreditSaleUntilDebtsAndHistory(benchmark::State &state)
{
    Screens &s = screens();
    double debtsSeconds = 0, historySeconds = 0, commitSeconds = 0, firstSeconds = -1;
    for (auto _ : state) {
        const double total = s.debts.totalDebt();
        const qsizetype entries = s.history.entries().size();
        const double received = s.history.received();
        const int customer = int(s.next++ % s.shop.sizes().debtors);
        const auto start = Clock::now();
        QCoro::Task<void> sale =
            s.service.checkout(s.shop.saleLines(s.next), 15000, 5000, PaymentMethod::cash,
                               BigShop::customerName(customer), BigShop::customerPhone(customer),
                               QStringLiteral("الموظف"));
        const double d =
            secondsUntil(s, start, [&] { return s.debts.totalDebt() >= total + 9999; });
        const double h = secondsUntil(s, start, [&] {
            return s.history.entries().size() == entries + 1 &&
                   s.history.received() >= received + 4999;
        });
        QCoro::waitFor(std::move(sale));
        commitSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        debtsSeconds += d;
        historySeconds += h;
        if (firstSeconds < 0)
            firstSeconds = std::max(d, h);
        state.SetIterationTime(std::max(d, h));
    }
    const double n = double(state.iterations());
    state.counters["debts_ms"] = 1000 * debtsSeconds / n;
    state.counters["history_ms"] = 1000 * historySeconds / n;
    state.counters["with_commit_ms"] = 1000 * commitSeconds / n;
    // The first sales after the lists came in cost more than the rest: shown apart.
    state.counters["first_sale_ms"] = 1000 * firstSeconds;
    state.counters["debtors"] = double(s.debts.debtorCount());
    state.counters["invoices"] = double(s.debts.invoices().size());
}
BENCHMARK(BM_CreditSaleUntilDebtsAndHistory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

// A payment of 1000 by a debtor: until the debts' total is 1000 lower and the history lists it.
void BM_PaymentUntilDebtsAndHistory(benchmark::State &state)
{
    Screens &s = screens();
    double debtsSeconds = 0, historySeconds = 0;
    for (auto _ : state) {
        const double total = s.debts.totalDebt();
        const qsizetype entries = s.history.entries().size();
        const Customer debtor = s.debts.debtors()[s.next++ % s.debts.debtors().size()];
        const auto start = Clock::now();
        QCoro::Task<void> payment = s.service.recordPayment(debtor, 1000);
        const double d = secondsUntil(s, start, [&] { return s.debts.totalDebt() <= total - 999; });
        const double h =
            secondsUntil(s, start, [&] { return s.history.entries().size() == entries + 1; });
        QCoro::waitFor(std::move(payment));
        debtsSeconds += d;
        historySeconds += h;
        state.SetIterationTime(std::max(d, h));
    }
    const double n = double(state.iterations());
    state.counters["debts_ms"] = 1000 * debtsSeconds / n;
    state.counters["history_ms"] = 1000 * historySeconds / n;
}
BENCHMARK(BM_PaymentUntilDebtsAndHistory)->Unit(benchmark::kMillisecond)->UseManualTime();

// The history's figures over the whole year of records (every invoice and payment in range).
void BM_HistoryOfAWholeYear(benchmark::State &state)
{
    Screens &s = screens();
    SalesHistoryScreenState history(s.shop.storeId());
    history.setInvoices(s.debts.invoices());
    for (auto _ : state) {
        history.pickFrom(SalesHistoryScreenState::firstSelectableDate());
        benchmark::DoNotOptimize(history.entries().size());
        benchmark::DoNotOptimize(history.received());
    }
    state.counters["entries"] = double(history.entries().size());
}
BENCHMARK(BM_HistoryOfAWholeYear)->Unit(benchmark::kMillisecond);

} // namespace
