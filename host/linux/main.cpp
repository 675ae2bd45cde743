#include "engine/engine_project.h"
#include "host/common/host_logic.h"
#include "host/linux/host_window.h"

#include "zelvanor/deployment_config.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QList<QByteArray> rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QByteArray(argv[i]));

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelvanor"));
    QApplication::setApplicationVersion(QString::fromLatin1(zelvanor::deployment::kVersionText));

    auto project = zelvanor::engine::EngineProject::forDataFolder();
    project.arguments = zelvanor::host::forwardedArguments(rawArguments);

    QString error;
    int exitCode = 1;
    {
        zelvanor::host::HostWindow window(project);
        if (window.create(&error))
            exitCode = application.exec() == 0 ? 0 : 1;
        else
            std::fprintf(stderr, "zelvanor: %s\n", qPrintable(error));
    }
    return exitCode;
}
