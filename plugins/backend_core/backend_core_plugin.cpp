/*
 * Registers a Backend as this plug-in's service, built over the database and identity factories
 * that the engine already holds under those plug-ins' names, so those plug-ins have to be
 * registered first.
 */
#include "plugins/backend_core/backend_core_plugin.h"

#include "engine/engine.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/identity/auth_factory.h"

namespace zelvanor::backend {

void registerBackendCorePlugin(engine::PluginRegistrar &registrar)
{
    auto &engine = registrar.engine();
    registrar.setService(std::make_shared<Backend>(
        engine.serviceAs<docdb::DatabaseFactory>(QString::fromLatin1(docdb::kPluginName)),
        engine.serviceAs<identity::AuthFactory>(QString::fromLatin1(identity::kPluginName))));
}

} // namespace zelvanor::backend
