#include "plugins/document_db/document_db_plugin.h"

#include "engine/engine.h"
#include "plugins/document_db/database_factory.h"

#include <stdexcept>

namespace zelvanor::docdb {

namespace {

class EngineFactory : public DatabaseFactory
{
public:
    std::shared_ptr<DatabaseEngine> create(const backend::AppConfig &) override
    {
        throw std::runtime_error("no document database engine is built yet");
    }
};

} // namespace

void registerDocumentDbPlugin(engine::PluginRegistrar &registrar)
{
    registrar.setService(std::make_shared<EngineFactory>());
}

} // namespace zelvanor::docdb
