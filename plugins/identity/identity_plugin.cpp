#include "plugins/identity/identity_plugin.h"

#include "engine/engine.h"
#include "plugins/identity/auth_factory.h"
#include "plugins/identity/engines/embedded/embedded_auth.h"

#include <stdexcept>

namespace zelvanor::identity {

namespace {

class EngineFactory : public AuthFactory
{
public:
    std::shared_ptr<Auth> create(const backend::AppConfig &config) override
    {
        if (config.options.usesEmbeddedEngines())
            return std::make_shared<embedded::EmbeddedAuth>(
                embedded::EmbeddedAuthOptions::forApp(config));
        throw std::runtime_error("the hosted identity engine is not built into this program");
    }
};

} // namespace

void registerIdentityPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<EngineFactory>());
}

} // namespace zelvanor::identity
