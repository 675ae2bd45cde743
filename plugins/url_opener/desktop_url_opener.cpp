#include "plugins/url_opener/desktop_url_opener.h"

#include "engine/engine.h"
#include "plugins/url_opener/scheme_handlers.h"
#include "plugins/url_opener/url_opener_plugin.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace zelvanor::urlopener {

namespace {

// What has to hold before the system is asked; runs on a worker (it reads files).
bool canBeOpened(const QUrl &url)
{
    if (url.isLocalFile())
        return QFileInfo::exists(url.toLocalFile());
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open is started whatever the scheme, so Qt says "opened" even when no application
    // takes the link; ask the associations first. The web and mail schemes always have one.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto"))
        return true;
    return systemHasSchemeHandler(scheme);
#else
    return true; // the shell itself refuses a scheme nobody handles
#endif
}

} // namespace

QCoro::Task<bool> DesktopUrlOpener::open(QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
    const bool possible = co_await QtConcurrent::run(canBeOpened, url);
    if (!possible)
        co_return false;
    co_return QDesktopServices::openUrl(url);
}

void registerUrlOpenerPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<DesktopUrlOpener>());
}

} // namespace zelvanor::urlopener
