/*
 * Registers a factory that builds one document engine per backend app. An empty project id selects
 * an SQLite engine over the shared embedded file; any other id selects the hosted Firestore
 * engine, when it is built in. The factory keeps weak references to every engine it built. A
 * pending-work check sums their activity, so the program can learn whether writes are still under
 * way.
 */
#include "plugins/document_db/document_db_plugin.h"

#include "engine/engine.h"
#include "engine/pending_work.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#ifdef ZELVANOR_WITH_FIRESTORE
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#endif

#include <mutex>
#include <stdexcept>
#include <vector>

namespace zelvanor::docdb {

namespace {

// Keeps sight of the engines it built, so the process can wait for their writes before it ends.
class EngineFactory : public DatabaseFactory
{
public:
    std::shared_ptr<DatabaseEngine> create(const backend::AppConfig &config) override
    {
        if (config.options.usesEmbeddedEngines()) {
            // forFile may give several apps one engine for the same file. remember() then drops
            // the earlier entry, so that engine's activity is counted once.
            auto engine =
                sqlite::SqliteEngine::forFile(backend::embeddedDatabaseFile(config.options));
            remember(m_embedded, engine);
            return engine;
        }
#ifdef ZELVANOR_WITH_FIRESTORE
        auto engine = std::make_shared<firestore::FirestoreEngine>(
            firestore::FirestoreSettings::fromConfig(config));
        remember(m_hosted, engine);
        return engine;
#else
        // Without the hosted engine, a non-empty project id throws here. Backend::addApp lets the
        // throw through before storing the app.
        throw std::runtime_error("the hosted document database engine is not built into this "
                                 "program; leave the project id empty to use the embedded one");
#endif
    }

    WorkActivity activity()
    {
        // The lock keeps create() from changing the lists while they are summed. Engines that were
        // already destroyed add nothing.
        std::lock_guard lock(m_mutex);
        WorkActivity total = activityOf(m_embedded);
#ifdef ZELVANOR_WITH_FIRESTORE
        total += activityOf(m_hosted);
#endif
        return total;
    }

private:
    // Weak pointers, so the factory never keeps an engine alive after its app lets it go.
    template<typename EngineType> using Built = std::vector<std::weak_ptr<EngineType>>;

    template<typename EngineType>
    void remember(Built<EngineType> &built, const std::shared_ptr<EngineType> &engine)
    {
        std::lock_guard lock(m_mutex);
        // The same pass prunes entries whose engines have expired, so the lists do not grow with
        // every app created and deleted.
        std::erase_if(built, [&engine](const std::weak_ptr<EngineType> &known) {
            return known.expired() || known.lock() == engine; // one file, one engine
        });
        built.push_back(engine);
    }

    template<typename EngineType> static WorkActivity activityOf(const Built<EngineType> &built)
    {
        WorkActivity total;
        for (const std::weak_ptr<EngineType> &known : built)
            if (const auto engine = known.lock())
                total += engine->activity();
        return total;
    }

    std::mutex m_mutex;
    Built<sqlite::SqliteEngine> m_embedded;
#ifdef ZELVANOR_WITH_FIRESTORE
    Built<firestore::FirestoreEngine> m_hosted;
#endif
};

} // namespace

void registerDocumentDbPlugin(engine::PluginRegistrar &registrar)
{
    auto factory = std::make_shared<EngineFactory>();
    // The check holds the factory by shared_ptr, so it stays valid for as long as the check is
    // kept.
    engine::PendingWork::of(registrar.engine()).addCheck([factory] { return factory->activity(); });
    registrar.setService(factory);
}

} // namespace zelvanor::docdb
