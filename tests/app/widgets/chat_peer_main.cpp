// Another copy of the application on the same data folder, for the two-process chat test:
//   chat_peer DATA_DIR STORE_ID TEXT   sends TEXT to the shop's thread as the administrator.
#include "app/app_services.h"
#include "app/services/chat_service.h"
#include "tests/support/temp_backend.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>
#include <exception>

namespace {

QCoro::Task<int> sendAsAdministrator(QString storeId, QString text)
{
    try {
        co_await zelvanor::ChatService(storeId).sendMessage(true, QStringLiteral("المدير"), text);
        std::puts("sent");
        co_return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "chat_peer: %s\n", error.what());
        co_return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: chat_peer DATA_DIR STORE_ID TEXT\n", stderr);
        return 2;
    }
    int code = 1;
    {
        zelvanor::testing::TempBackend backend(arguments[1]);
        zelvanor::AppServices::install(backend.backendPointer(), nullptr);
        code = QCoro::waitFor(sendAsAdministrator(arguments[2], arguments[3]));
        zelvanor::AppServices::reset();
    }
    std::fflush(stdout);
    return code;
}
