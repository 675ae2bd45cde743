/*
 * Registers with the engine a factory that builds one identity client per app. An app whose
 * options use embedded engines gets the embedded engine. Every other app gets the Firebase client,
 * with options derived from the same config.
 */
#include "plugins/identity/identity_plugin.h"

#include "engine/engine.h"
#include "plugins/identity/auth_factory.h"
#include "plugins/identity/engines/embedded/embedded_auth.h"
#include "plugins/identity/engines/firebase/firebase_auth.h"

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
        return firebase::FirebaseAuth::create(firebase::FirebaseAuthOptions::forApp(config));
    }
};

} // namespace

void registerIdentityPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<EngineFactory>());
}

} // namespace zelvanor::identity
