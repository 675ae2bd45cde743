#include "plugins/document_db/document_db_plugin.h"

#include "engine/engine.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"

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
        throw std::runtime_error("the hosted document database engine is not built into this "
                                 "program; leave the project id empty to use the embedded one");
    }
};

} // namespace

void registerDocumentDbPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<EngineFactory>());
}

} // namespace zelvanor::docdb
