// The program as it ships, with one addition: once its event loop runs it commits a batch of
// documents and, on the batch's answer, one more (see batch_then_follower.h); it starts to end
// as soon as the batch is queued:
//   exit_child sigterm SIZE   sends itself SIGTERM
//   exit_child close SIZE     closes its window
#include "engine/engine.h"
#include "host/linux/host_main.h"
#include "host/linux/host_window.h"
#include "plugins/backend_core/backend.h"
#include "tests/support/batch_then_follower.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace zelvanor;

namespace {

void writeAndEnd(host::HostWindow &window, const char *how, int size)
{
    auto backend = engine::Engine::current()->serviceAs<backend::Backend>(
        QString::fromLatin1(backend::kPluginName));
    QCoro::connect(testing::commitBatchThenFollower(backend->defaultApp()->database(), size),
                   &window, [] {});
    if (std::strcmp(how, "sigterm") == 0)
        ::kill(::getpid(), SIGTERM);
    else
        window.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 64;
    const char *how = argv[1];
    const int size = std::atoi(argv[2]);
    return host::runHost(argc, argv, [how, size](host::HostWindow &window) {
        // Inside the event loop, once the host handles termination signals.
        QTimer::singleShot(0, &window, [&window, how, size] { writeAndEnd(window, how, size); });
    });
}
