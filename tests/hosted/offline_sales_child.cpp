// The shop's store service on the hosted engine with a cache, as a separate program that a test
// can kill outright:
//   offline_sales_child HOST CACHE_DIR STORE_ID warm      listens until the shop's lists came
//   offline_sales_child HOST CACHE_DIR STORE_ID sell N    N sales, then waits to be killed
//   offline_sales_child HOST CACHE_DIR STORE_ID show      prints the invoices it shows first
//   offline_sales_child HOST CACHE_DIR STORE_ID sync N    waits until N invoices have their time
//   offline_sales_child HOST CACHE_DIR STORE_ID owe D     a first credit sale leaving D owing, to
//                                                        one phone, then waits to be killed
// Each prints one line of counts: "<step> <invoices> <invoices without createdAt>".
#include "app/app_services.h"
#include "app/services/store_data_service.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/hosted_backend_factories.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <cstdio>

using namespace zelvanor;

namespace {

using testing::HostedDatabases;
using testing::NoIdentities;

// Sale k: two lines, of products p0..p2; every third sale leaves 30 owing, to one of five
// customers by phone.
QCoro::Task<void> sell(StoreDataService service, int count)
{
    for (int k = 0; k < count; ++k) {
        const QString first = QStringLiteral("p%1").arg(k % 3);
        const QString second = QStringLiteral("p%1").arg((k + 1) % 3);
        QList<InvoiceItem> items{InvoiceItem{first, first, 100, 60, 1},
                                 InvoiceItem{second, second, 50, 20, 2}};
        const double paid = k % 3 == 0 ? 170 : 200;
        co_await service.checkout(std::move(items), 200, paid, PaymentMethod::cash,
                                  QStringLiteral("زبون %1").arg(k % 5),
                                  QStringLiteral("0790 %1").arg(k % 5), QStringLiteral("child"));
    }
}

// One line of p0 for 100, to the customer every copy of this program sells to on credit.
QCoro::Task<void> owe(StoreDataService service, int debt)
{
    // Built outside the co_await: g++ 12 rejects initializer lists in a coroutine's awaits.
    QList<InvoiceItem> items;
    items.append(InvoiceItem{QStringLiteral("p0"), QStringLiteral("p0"), 100, 60, 1});
    co_await service.checkout(std::move(items), 100, 100 - debt, PaymentMethod::cash,
                              QStringLiteral("منى"), QStringLiteral("0791 555"),
                              QStringLiteral("child"));
}

void report(const char *step, const QList<Invoice> &invoices)
{
    qsizetype pending = 0;
    for (const Invoice &invoice : invoices)
        pending += invoice.createdAt ? 0 : 1;
    std::printf("%s %lld %lld\n", step, qlonglong(invoices.size()), qlonglong(pending));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    docdb::firestore::FirestoreSettings settings;
    settings.projectId = qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT");
    settings.host = QString::fromLocal8Bit(argv[1]);
    settings.useTls = false;
    settings.credentials = docdb::firestore::FirestoreSettings::Credentials::EmulatorOwner;
    settings.cacheFolder = QString::fromLocal8Bit(argv[2]);
    auto backend = std::make_shared<backend::Backend>(std::make_shared<HostedDatabases>(settings),
                                                      std::make_shared<NoIdentities>());
    backend->initializeDefaultApp({});
    AppServices::install(backend, nullptr);
    const StoreDataService service(QString::fromLocal8Bit(argv[3]));
    const QByteArray step = argv[4];
    const int count = argc > 5 ? QByteArray(argv[5]).toInt() : 0;

    int lists = 0;
    int others = 0;
    bool sold = false;
    bool warmed = false;
    QList<Invoice> latest;
    // Warm once all three lists came, in whatever order.
    auto warmWhenAllCame = [&] {
        if (step != "warm" || warmed || lists == 0 || others < 2)
            return;
        warmed = true;
        QTimer::singleShot(0, &app, [&] {
            report("warm", latest);
            app.quit();
        });
    };
    auto onInvoices = [&](const QList<Invoice> &invoices) {
        latest = invoices;
        ++lists;
        warmWhenAllCame();
        if (step == "show") {
            report("show", invoices);
            app.quit();
        } else if (step == "sync" && invoices.size() >= count &&
                   std::all_of(invoices.cbegin(), invoices.cend(),
                               [](const Invoice &i) { return i.createdAt.has_value(); })) {
            report("sync", invoices);
            app.quit();
        } else if (step == "sell" && sold && invoices.size() >= count) {
            report("sold", invoices);
        }
    };
    auto counted = [&](const auto &) {
        ++others;
        warmWhenAllCame();
    };
    Subscription invoices = service.watchInvoices(onInvoices);
    Subscription products = service.watchProducts(counted);
    Subscription customers = service.watchCustomers(counted);
    if (step == "sell") {
        QTimer::singleShot(0, &app, [&] {
            [](StoreDataService s, int n, bool &done, QList<Invoice> &seen) -> QCoro::Task<void> {
                co_await sell(s, n);
                done = true;
                if (seen.size() >= n)
                    report("sold", seen);
            }(service, count, sold, latest);
        });
    }
    if (step == "owe") {
        QTimer::singleShot(0, &app, [&] {
            [](StoreDataService s, int debt, QList<Invoice> &seen) -> QCoro::Task<void> {
                co_await owe(s, debt);
                report("owed", seen);
            }(service, count, latest);
        });
    }
    const int result = app.exec();
    invoices.cancel();
    products.cancel();
    customers.cancel();
    AppServices::reset();
    return result;
}
