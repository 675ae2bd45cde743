#include "host/linux/host_main.h"

#include "engine/engine_project.h"
#include "host/common/host_logic.h"
#include "host/linux/host_window.h"
#include "host/linux/termination_signals.h"

#include "zelvanor/deployment_config.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zelvanor::host {

namespace {

// A commit on its way to a server gets this long to be answered; a network that hangs must
// not keep a closed program alive.
constexpr std::chrono::seconds kWritesLimit{10};

// Ends the process once every write the engine accepted is committed. Nothing is torn down:
// freeing what the live lists and the document cache hold, piece by piece, took seconds on a
// big shop, and the system takes the memory back at once. Nothing else needs a destructor:
// there is no buffered file but the standard streams.
[[noreturn]] void finishAndEnd(HostWindow &window, int exitCode)
{
    if (!window.finishPendingWork(kWritesLimit))
        std::fprintf(stderr, "zelvanor: ended with writes still unanswered after %llds\n",
                     static_cast<long long>(kWritesLimit.count()));
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace

int runHost(int argc, char **argv, const std::function<void(HostWindow &)> &onCreated)
{
    // Taken before QApplication, which removes the arguments it understands.
    const auto arguments = forwardedArguments(
        argc, argv, [](const char *argument) { return utf8ArgumentToText(argument); });

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelvanor"));
    QApplication::setApplicationVersion(QString::fromLatin1(deployment::kVersionText));

    auto project = engine::EngineProject::forDataFolder();
    for (const std::string &argument : arguments)
        project.arguments.append(QString::fromStdString(argument));

    QString error;
    HostWindow window(project);
    if (!window.create(&error)) {
        std::fprintf(stderr, "zelvanor: %s\n", qPrintable(error));
        return 1;
    }
    if (onCreated)
        onCreated(window);
    // A termination request closes the window as a click on its close button would.
    TerminationSignals termination([&window] {
        window.close();
        QCoreApplication::quit();
    });
    const int exitCode = application.exec() == 0 ? 0 : 1;
    finishAndEnd(window, exitCode);
}

} // namespace zelvanor::host
