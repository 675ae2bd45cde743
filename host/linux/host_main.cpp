#include "host/linux/host_main.h"

#include "engine/engine_project.h"
#include "host/common/host_logic.h"
#include "host/linux/host_window.h"
#include "host/linux/termination_signals.h"

#include "zelvanor/deployment_config.h"

#include <QApplication>

#include <cstdio>

namespace zelvanor::host {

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
    return application.exec() == 0 ? 0 : 1;
}

} // namespace zelvanor::host
