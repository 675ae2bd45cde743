/*
 * Builds a backend::Backend for tests whose database factory always hands out one shared
 * FailingWritesEngine wrapped around a caller-given engine, and whose identity factory yields no
 * service. The constructor creates the default app at once, so callers get a ready backend plus
 * the wrapping engine to inspect or steer.
 */
#pragma once

#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/identity/auth_factory.h"
#include "tests/app/services/failing_writes_engine.h"

#include <memory>

namespace zelvanor::testing {

// A backend whose default app writes through a FailingWritesEngine over a real engine (the
// checks read the same data straight from that engine), and has no identity service.
class RefusingBackend
{
public:
    explicit RefusingBackend(std::shared_ptr<docdb::DatabaseEngine> inner)
        : m_engine(std::make_shared<FailingWritesEngine>(std::move(inner))),
          m_backend(std::make_shared<backend::Backend>(std::make_shared<Databases>(m_engine),
                                                       std::make_shared<NoIdentities>()))
    {
        m_backend->initializeDefaultApp({});
    }

    FailingWritesEngine &engine() const { return *m_engine; }
    const std::shared_ptr<backend::Backend> &backend() const { return m_backend; }

private:
    // Ignores the app config: every create call returns the one wrapper, so all apps of this
    // backend share it.
    class Databases : public docdb::DatabaseFactory
    {
    public:
        explicit Databases(std::shared_ptr<FailingWritesEngine> engine)
            : m_engine(std::move(engine))
        {
        }
        std::shared_ptr<docdb::DatabaseEngine> create(const backend::AppConfig &) override
        {
            return m_engine;
        }

    private:
        std::shared_ptr<FailingWritesEngine> m_engine;
    };

    class NoIdentities : public identity::AuthFactory
    {
    public:
        // An empty pointer for every config, so the backend has no identity service.
        std::shared_ptr<identity::Auth> create(const backend::AppConfig &) override { return {}; }
    };

    // Must stay declared before m_backend: members initialize in declaration order, and
    // m_backend's initializer reads m_engine.
    std::shared_ptr<FailingWritesEngine> m_engine;
    std::shared_ptr<backend::Backend> m_backend;
};

} // namespace zelvanor::testing
