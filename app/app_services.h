#pragma once

#include <memory>

namespace zelvanor::engine {
class Engine;
}
namespace zelvanor::backend {
class Backend;
}
namespace zelvanor::urlopener {
class UrlOpener;
}

namespace zelvanor {

// The plug-in services the application stands on, found once in the engine's registry.
// Tests install their own (the real plug-ins on a temporary file).
class AppServices
{
public:
    static bool installFrom(engine::Engine &engine);
    static void install(std::shared_ptr<backend::Backend> backend,
                        std::shared_ptr<urlopener::UrlOpener> urlOpener);
    static void reset();

    static backend::Backend &backend();
    static urlopener::UrlOpener &urlOpener();
};

} // namespace zelvanor
