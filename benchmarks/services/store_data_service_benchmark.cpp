// StoreDataService on the big shop (benchmarks/support/big_shop.h): a sale
// end to end through the service against the same batch written straight through the database
// API, and the time from a sale until watchInvoices has delivered the list that holds it.
#include "app/services/store_data_service.h"
#include "benchmarks/support/big_shop.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace zelvanor;
using docdb::Value;

namespace {

using bench::BigShop;
using bench::BigShopSizes;

const BigShopSizes kSizes = BigShop::plannedSizes();
const int kInvoices = kSizes.invoices;
const QString kShop = QStringLiteral("stores/shop");

Invoice storedInvoice(qint64 n)
{
    return BigShop::invoice(n, kSizes);
}

// The big shop with a service of its own and the number of the next sale.
struct ServiceShop
{
    static ServiceShop &instance()
    {
        static ServiceShop shop;
        return shop;
    }

    BigShop &big = BigShop::instance();
    docdb::Database &db = big.db();
    const QString shopPath = big.storePath();
    StoreDataService service{big.storeId()};
    qint64 next = big.sizes().invoices;
};

QCoro::Task<void> sale(ServiceShop &shop, bool credit)
{
    const qint64 n = shop.next++;
    return shop.service.checkout(shop.big.saleLines(n), 15000, credit ? 5000 : 15000,
                                 PaymentMethod::cash, QStringLiteral("زبون"),
                                 BigShop::customerPhone(int(n % shop.big.sizes().debtors)),
                                 QStringLiteral("الموظف"));
}

void BM_CheckoutPaidInFull(benchmark::State &state)
{
    ServiceShop &shop = ServiceShop::instance();
    for (auto _ : state)
        QCoro::waitFor(sale(shop, false));
}
BENCHMARK(BM_CheckoutPaidInFull)->Unit(benchmark::kMillisecond)->UseRealTime();

// The customer found by phone before the commit, then his debt in the batch.
void BM_CheckoutOnCreditKnownCustomer(benchmark::State &state)
{
    ServiceShop &shop = ServiceShop::instance();
    for (auto _ : state)
        QCoro::waitFor(sale(shop, true));
}
BENCHMARK(BM_CheckoutOnCreditKnownCustomer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same credit sale's writes put straight into one batch of the database API: the floor
// the service is held to.
void BM_SaleBatchThroughTheDatabase(benchmark::State &state)
{
    ServiceShop &shop = ServiceShop::instance();
    for (auto _ : state) {
        const qint64 n = shop.next++;
        docdb::WriteBatch batch = shop.db.batch();
        Invoice invoice = shop.big.invoice(n);
        invoice.paidAmount = 5000;
        batch.set(shop.db.document(shop.shopPath + "/invoices/b" + QString::number(n)), invoice.toDoc());
        for (const InvoiceItem &item : std::as_const(invoice.items))
            batch.update(shop.db.document(shop.shopPath + "/products/" + item.productId),
                         {{"quantity", Value::increment(-item.qty)}});
        batch.update(
            shop.db.document(shop.shopPath + "/customers/c" +
                            QString::number(n % shop.big.sizes().debtors)),
            {{"debt", Value::increment(10000.0)}, {"ordersCount", Value::increment(qint64(1))}});
        QCoro::waitFor(batch.commit());
    }
}
BENCHMARK(BM_SaleBatchThroughTheDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each sale timed from the checkout call until `watch`'s listener has reported a list one
// longer; `watch` subscribes, handing each list's size to the given reporter.
using SizeReporter = std::function<void(qsizetype)>;
using Watch = std::function<Subscription(ServiceShop &, SizeReporter)>;

void timeSalesUntilListed(benchmark::State &state, const Watch &watch)
{
    ServiceShop &shop = ServiceShop::instance();
    qsizetype size = -1;
    std::chrono::steady_clock::time_point delivered;
    Subscription sub = watch(shop, [&](qsizetype listed) {
        delivered = std::chrono::steady_clock::now();
        size = listed;
    });
    QEventLoop loop;
    while (size < 0)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        const qsizetype before = size;
        const auto start = std::chrono::steady_clock::now();
        QCoro::Task<void> task = sale(shop, true);
        while (size != before + 1)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(std::chrono::duration<double>(delivered - start).count());
        QCoro::waitFor(std::move(task));
    }
    state.counters["invoices"] = double(size);
}

// From the checkout call until watchInvoices has delivered the list with the new sale. With
// `held`, the listener keeps every list as a screen does, so each new list is made while the
// screen still holds the previous one.
void checkoutUntilNewInvoiceList(benchmark::State &state, bool held)
{
    QList<Invoice> screenList;
    timeSalesUntilListed(state, [&screenList, held](ServiceShop &shop, SizeReporter report) {
        return shop.service.watchInvoices([&screenList, held, report](const QList<Invoice> &list) {
            if (held)
                screenList = list;
            report(list.size());
        });
    });
}

void BM_CheckoutUntilNewInvoiceList(benchmark::State &state)
{
    checkoutUntilNewInvoiceList(state, false);
}
BENCHMARK(BM_CheckoutUntilNewInvoiceList)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CheckoutUntilNewInvoiceListHeldByAScreen(benchmark::State &state)
{
    checkoutUntilNewInvoiceList(state, true);
}
BENCHMARK(BM_CheckoutUntilNewInvoiceListHeldByAScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The engine's share of the above: the same sale until a bare listener on the same query (the
// whole collection) has its snapshot, nothing decoded.
void BM_CheckoutUntilEngineSnapshot(benchmark::State &state)
{
    timeSalesUntilListed(state, [](ServiceShop &shop, SizeReporter report) {
        return shop.db.collection(shop.shopPath + "/invoices")
            .watch([report](const docdb::QuerySnapshot &snapshot) { report(snapshot.size()); });
    });
}
BENCHMARK(BM_CheckoutUntilEngineSnapshot)->Unit(benchmark::kMillisecond)->UseManualTime();

// The first list: every invoice decoded and ordered once.
void BM_FirstInvoiceList(benchmark::State &state)
{
    ServiceShop &shop = ServiceShop::instance();
    QEventLoop loop;
    for (auto _ : state) {
        qsizetype size = -1;
        Subscription sub =
            shop.service.watchInvoices([&](const QList<Invoice> &list) { size = list.size(); });
        while (size < 0)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_FirstInvoiceList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shop's invoices as the engine's snapshot holds them, one second apart, no changes.
docdb::QuerySnapshot datedInvoices(const docdb::Path &invoices)
{
    docdb::QuerySnapshot snapshot;
    for (int n = 0; n < kInvoices; ++n) {
        docdb::Map data = storedInvoice(n).toDoc();
        const docdb::Timestamp at{1'790'000'000 + n, 0};
        data["createdAt"] = at;
        snapshot.documents.append({invoices.child("i" + QString::number(n)), true, data, at});
    }
    return snapshot;
}

// The service's own share of a new list: the previous list of 100,000 decoded invoices and a
// snapshot that adds one, merged without the database.
void BM_NewListAfterOneAddedInvoice(benchmark::State &state)
{
    const docdb::Path invoices = docdb::Path::parse(kShop + "/invoices");
    docdb::QuerySnapshot base = datedInvoices(invoices);
    for (qsizetype i = 0; i < base.documents.size(); ++i)
        base.changes.append({docdb::DocumentChange::Type::Added, base.documents[i], -1, int(i)});
    docdb::Map data = storedInvoice(kInvoices).toDoc();
    const docdb::Timestamp at{1'800'000'000, 0};
    data["createdAt"] = at;
    const docdb::DocumentSnapshot added{invoices.child("new"), true, data, at};
    docdb::QuerySnapshot next{base.documents, {{docdb::DocumentChange::Type::Added, added, -1, 0}}};
    next.documents.prepend(added);

    // Back and forth: one invoice added, then removed again; each step is one new list.
    docdb::QuerySnapshot back{base.documents,
                              {{docdb::DocumentChange::Type::Removed, added, 0, -1}}};
    LiveRecordList<Invoice> list(&Invoice::fromDoc, docdb::Direction::Descending);
    list.apply(base);
    bool forth = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.apply(forth ? next : back).size());
        forth = !forth;
    }
}
BENCHMARK(BM_NewListAfterOneAddedInvoice)->Unit(benchmark::kMillisecond);

// The floor of any new list of values: 100,000 decoded invoices copied into a new list while the
// old one is released.
void BM_CopyOf100kInvoiceValues(benchmark::State &state)
{
    QList<Invoice> held;
    for (int n = 0; n < kInvoices; ++n) {
        docdb::Map data = storedInvoice(n).toDoc();
        data["createdAt"] = docdb::Timestamp{1'790'000'000 + n, 0};
        held.append(Invoice::fromDoc(
            {docdb::Path::parse(kShop + "/invoices/i" + QString::number(n)), true, data, {}}));
    }
    for (auto _ : state) {
        QList<Invoice> copy;
        copy.reserve(held.size());
        for (const Invoice &invoice : std::as_const(held))
            copy.append(invoice);
        held = std::move(copy);
    }
}
BENCHMARK(BM_CopyOf100kInvoiceValues)->Unit(benchmark::kMillisecond);

void BM_FirstListDecodeOf100kInvoices(benchmark::State &state)
{
    const docdb::QuerySnapshot base = datedInvoices(docdb::Path::parse(kShop + "/invoices"));
    for (auto _ : state) {
        LiveRecordList<Invoice> list(&Invoice::fromDoc, docdb::Direction::Descending);
        benchmark::DoNotOptimize(list.apply(base).size());
    }
}
BENCHMARK(BM_FirstListDecodeOf100kInvoices)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
