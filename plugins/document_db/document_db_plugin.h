#pragma once

namespace zelvanor::engine {
class PluginRegistrar;
}

namespace zelvanor::docdb {

// Puts the database factory into the engine's registry.
void registerDocumentDbPlugin(engine::PluginRegistrar &registrar);

} // namespace zelvanor::docdb
