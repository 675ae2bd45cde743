#pragma once

namespace zelvanor::engine {
class PluginRegistrar;
}

namespace zelvanor::identity {

// Puts the identity factory into the engine's registry.
void registerIdentityPlugin(engine::PluginRegistrar &registrar);

} // namespace zelvanor::identity
