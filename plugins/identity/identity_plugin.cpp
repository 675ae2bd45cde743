#include "plugins/identity/identity_plugin.h"

#include "engine/engine.h"
#include "plugins/identity/auth_factory.h"

#include <stdexcept>

namespace zelvanor::identity {

namespace {

class EngineFactory : public AuthFactory
{
public:
    std::shared_ptr<Auth> create(const backend::AppConfig &) override
    {
        throw std::runtime_error("no identity engine is built yet");
    }
};

} // namespace

void registerIdentityPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<EngineFactory>());
}

} // namespace zelvanor::identity
