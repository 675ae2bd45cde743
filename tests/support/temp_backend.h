#pragma once

#include "engine/engine.h"
#include "plugins/backend_core/backend.h"

#include <QTemporaryDir>

#include <memory>

namespace zelvanor::testing {

// The real plug-ins, registered as the host does, with the default app on the embedded
// engines in a temporary data folder that goes away with the fixture.
class TempBackend
{
public:
    // An existing folder keeps the data across fixtures (a "restart").
    explicit TempBackend(const QString &dataDir = {});
    ~TempBackend();

    backend::Backend &backend() const { return *m_backend; }
    const std::shared_ptr<backend::Backend> &backendPointer() const { return m_backend; }
    backend::BackendApp &defaultApp() const { return *m_backend->defaultApp(); }
    backend::BackendOptions options() const;
    const QString &dataDir() const { return m_dataDir; }

private:
    std::unique_ptr<QTemporaryDir> m_ownDir;
    QString m_dataDir;
    std::unique_ptr<engine::Engine> m_engine;
    std::shared_ptr<backend::Backend> m_backend;
};

} // namespace zelvanor::testing
