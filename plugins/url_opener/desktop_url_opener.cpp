#include "plugins/url_opener/desktop_url_opener.h"

#include "engine/engine.h"
#include "plugins/url_opener/url_opener_plugin.h"

#include <QDesktopServices>

namespace zelvanor::urlopener {

bool DesktopUrlOpener::open(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

void registerUrlOpenerPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<DesktopUrlOpener>());
}

} // namespace zelvanor::urlopener
