/*
 * Keeps the backend and URL opener plug-in services in two file-level shared pointers and hands
 * them out through static accessors. install and reset always set or clear both together. The
 * accessors throw std::logic_error while their pointer is empty, so installFrom or install must
 * run before either accessor is called.
 */
#include "app/app_services.h"

#include "engine/engine.h"
#include "plugins/backend_core/backend.h"
#include "plugins/url_opener/url_opener.h"

#include <stdexcept>

namespace zelvanor {

namespace {
std::shared_ptr<backend::Backend> s_backend;
std::shared_ptr<urlopener::UrlOpener> s_urlOpener;
} // namespace

bool AppServices::installFrom(engine::Engine &engine)
{
    auto backend = engine.serviceAs<backend::Backend>(QString::fromLatin1(backend::kPluginName));
    auto opener =
        engine.serviceAs<urlopener::UrlOpener>(QString::fromLatin1(urlopener::kPluginName));
    // A lookup that finds only one service installs neither and leaves any earlier pair in place.
    if (!backend || !opener)
        return false;
    install(std::move(backend), std::move(opener));
    return true;
}

void AppServices::install(std::shared_ptr<backend::Backend> backend,
                          std::shared_ptr<urlopener::UrlOpener> urlOpener)
{
    s_backend = std::move(backend);
    s_urlOpener = std::move(urlOpener);
}

void AppServices::reset()
{
    s_backend.reset();
    s_urlOpener.reset();
}

backend::Backend &AppServices::backend()
{
    if (!s_backend)
        throw std::logic_error("the backend plug-in is not installed");
    return *s_backend;
}

urlopener::UrlOpener &AppServices::urlOpener()
{
    if (!s_urlOpener)
        throw std::logic_error("the URL opener plug-in is not installed");
    return *s_urlOpener;
}

} // namespace zelvanor
