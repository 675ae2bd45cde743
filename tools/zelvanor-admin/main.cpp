/*
 * Entry point of the admin tool. It prints help, parses the command line, and runs the
 * password-key commands without any backend. For every other command it opens the embedded backend
 * and drives an AdminConsole coroutine to its end on a local event loop. Exit code 2 means a usage
 * problem, 1 a failure and 0 success.
 */
#include "app/zelvanor_app.h"
#include "engine/engine.h"
#include "host/common/builtin_plugins.h"
#include "plugins/backend_core/backend.h"
#include "tools/zelvanor-admin/admin_console.h"
#include "tools/zelvanor-admin/command_line.h"
#include "tools/zelvanor-admin/password_key_commands.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

namespace {

int fail(const QString &text, int code)
{
    std::fprintf(stderr, "zelvanor-admin: %s\n", text.toUtf8().constData());
    return code;
}

// Runs the command's coroutine to its end on this thread's event loop.
int runToExit(QCoro::Task<int> task)
{
    int code = 1;
    bool done = false;
    QEventLoop loop;
    // If the task finishes synchronously inside driver(), done is already true and exec is
    // skipped. A quit issued before exec would not stop a loop started afterwards.
    auto driver = [&]() -> QCoro::Task<void> {
        code = co_await task;
        done = true;
        loop.quit();
    };
    // Holds the driver's task until the function returns. The lambda captures code, done and loop
    // by reference, so it must not outlive this frame.
    auto running = driver();
    if (!done)
        loop.exec();
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace zelvanor;
    QCoreApplication application(argc, argv);
    // The program's own name, so the data and config folders are zelvanor's.
    QCoreApplication::setApplicationName(QStringLiteral("zelvanor"));

    // mid(1) drops the program path. No arguments prints the help to stderr and exits 2, while
    // --help or -h prints it to stdout and exits 0.
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        std::fputs(admintool::usageText().toUtf8().constData(),
                   arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }
    QString error;
    const auto line = admintool::parseCommandLine(arguments, &error);
    if (!line)
        return fail(error + QStringLiteral("; see zelvanor-admin --help"), 2);
    // The key is this machine's, whichever backend holds the accounts.
    if (admintool::isPasswordKeyCommand(line->command))
        return admintool::runPasswordKeyCommand(*line, stdout, stderr);

    const backend::BackendOptions options = ZelvanorApp::compiledOptions();
    // The hosted case is refused before any engine is built or the data folder is opened.
    if (!options.usesEmbeddedEngines())
        return fail(QStringLiteral("this build keeps its accounts in the hosted identity "
                                   "service; manage them in that service's console"),
                    1);

    engine::Engine engine(engine::EngineProject::forDataFolder());
    host::registerBuiltInPlugins(engine);
    auto backend = engine.serviceAs<backend::Backend>(QString::fromLatin1(backend::kPluginName));
    try {
        // Has to succeed before the console runs, because workApp copies the default app's
        // options.
        backend->initializeDefaultApp(options);
    } catch (const std::exception &failure) {
        return fail(
            QStringLiteral("cannot open the backend: %1").arg(QString::fromUtf8(failure.what())),
            1);
    }
    admintool::AdminConsole console(*backend, stdout, stderr);
    return runToExit(console.run(*line));
}
