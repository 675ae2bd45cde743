// A second copy of the application's store service on a shared data folder, for the tests that
// race two processes:
//   checkout_child DATA_DIR STORE_ID COUNT   COUNT credit sales of 100 paid 40, one to each of
//                                            the phones "0791 0" .. "0791 COUNT-1"
#include "app/app_services.h"
#include "app/services/store_data_service.h"
#include "tests/support/temp_backend.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>
#include <exception>

using namespace zelvanor;

namespace {

// Built outside the coroutine: g++ 12 rejects braced initialisers in a coroutine's awaits.
QList<InvoiceItem> oneLine()
{
    return {InvoiceItem{"p1", "شاي", 100, 50, 1}};
}

QCoro::Task<int> sell(StoreDataService service, int count)
{
    try {
        for (int k = 0; k < count; ++k)
            co_await service.checkout(oneLine(), 100, 40, PaymentMethod::cash,
                                      QStringLiteral("زبون %1").arg(k),
                                      QStringLiteral("0791 %1").arg(k), QStringLiteral("child"));
    } catch (const std::exception &error) {
        std::printf("failed: %s\n", error.what());
        co_return 1;
    }
    co_return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    zelvanor::testing::TempBackend backend(QString::fromLocal8Bit(argv[1]));
    AppServices::install(backend.backendPointer(), nullptr);
    const int result = QCoro::waitFor(
        sell(StoreDataService(QString::fromLocal8Bit(argv[2])), QString(argv[3]).toInt()));
    AppServices::reset();
    return result;
}
