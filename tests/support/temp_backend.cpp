/*
 * Stands up an engine with the built-in plug-ins and a backend whose default app keeps its data in
 * a given folder. When no folder is given, it uses a temporary one owned and removed by the
 * fixture.
 */
#include "tests/support/temp_backend.h"

#include "host/common/builtin_plugins.h"

#include <stdexcept>

namespace zelvanor::testing {

TempBackend::TempBackend(const QString &dataDir) : m_dataDir(dataDir)
{
    // An empty folder name selects a fresh temporary folder, and the constructor throws if that
    // folder cannot be created.
    if (m_dataDir.isEmpty()) {
        m_ownDir = std::make_unique<QTemporaryDir>();
        if (!m_ownDir->isValid())
            throw std::runtime_error("cannot create a temporary folder");
        m_dataDir = m_ownDir->path();
    }
    m_engine = std::make_unique<engine::Engine>(engine::EngineProject::forDataFolder());
    host::registerBuiltInPlugins(*m_engine);
    m_backend = m_engine->serviceAs<backend::Backend>(QString::fromLatin1(backend::kPluginName));
    m_backend->initializeDefaultApp(options());
}

TempBackend::~TempBackend()
{
    // Apps (and their engines) go before the folder that holds their file.
    m_backend.reset();
    // The engine is reset only after the backend service taken from it has been released.
    m_engine.reset();
}

// Only the data folder is set; every other option keeps its default.
backend::BackendOptions TempBackend::options() const
{
    backend::BackendOptions options;
    options.dataDir = m_dataDir;
    return options;
}

} // namespace zelvanor::testing
