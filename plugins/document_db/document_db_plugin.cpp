#include "plugins/document_db/document_db_plugin.h"

#include "engine/engine.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#ifdef ZELVANOR_WITH_FIRESTORE
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#endif

#include <stdexcept>

namespace zelvanor::docdb {

namespace {

class EngineFactory : public DatabaseFactory
{
public:
    std::shared_ptr<DatabaseEngine> create(const backend::AppConfig &config) override
    {
        if (config.options.usesEmbeddedEngines())
            return sqlite::SqliteEngine::forFile(backend::embeddedDatabaseFile(config.options));
#ifdef ZELVANOR_WITH_FIRESTORE
        return std::make_shared<firestore::FirestoreEngine>(
            firestore::FirestoreSettings::fromConfig(config));
#else
        throw std::runtime_error("the hosted document database engine is not built into this "
                                 "program; leave the project id empty to use the embedded one");
#endif
    }
};

} // namespace

void registerDocumentDbPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<EngineFactory>());
}

} // namespace zelvanor::docdb
