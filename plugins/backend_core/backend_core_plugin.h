#pragma once

namespace zelvanor::engine {
class PluginRegistrar;
}

namespace zelvanor::backend {

// Builds the Backend over the database and identity factories registered before it.
void registerBackendCorePlugin(engine::PluginRegistrar &registrar);

} // namespace zelvanor::backend
