#pragma once

#include "app/app_services.h"
#include "engine/engine.h"
#include "host/common/builtin_plugins.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/identity/auth_factory.h"
#include "tests/support/temp_backend.h"

#include <QTemporaryDir>

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zelvanor::testing {

// Until the identity engine exists: the real document engine on a temporary folder, with no
// identity client (these services never use one).
class DocumentOnlyBackend
{
public:
    DocumentOnlyBackend() : m_engine(engine::EngineProject::forDataFolder())
    {
        host::registerBuiltInPlugins(m_engine);
        struct NoIdentity : identity::AuthFactory
        {
            std::shared_ptr<identity::Auth> create(const backend::AppConfig &) override
            {
                return nullptr;
            }
        };
        m_backend = std::make_shared<backend::Backend>(
            m_engine.serviceAs<docdb::DatabaseFactory>(QString::fromLatin1(docdb::kPluginName)),
            std::make_shared<NoIdentity>());
        backend::BackendOptions options;
        options.dataDir = m_dir.path();
        m_backend->initializeDefaultApp(options);
    }
    ~DocumentOnlyBackend() { m_backend.reset(); }
    const std::shared_ptr<backend::Backend> &backend() const { return m_backend; }

private:
    QTemporaryDir m_dir;
    engine::Engine m_engine;
    std::shared_ptr<backend::Backend> m_backend;
};

// The real plug-ins on a temporary folder, installed as the application's services, and direct
// access to the same database for setting up and checking documents.
class ShopBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::shared_ptr<backend::Backend> backend;
        try {
            m_backend = std::make_unique<TempBackend>();
            backend = m_backend->backendPointer();
        } catch (const std::exception &) {
            m_documentsOnly = std::make_unique<DocumentOnlyBackend>();
            backend = m_documentsOnly->backend();
        }
        AppServices::install(backend, nullptr);
        m_db = backend->defaultApp()->database();
    }
    void TearDown() override
    {
        AppServices::reset();
        m_db = {};
        m_backend.reset();
        m_documentsOnly.reset();
    }

    const docdb::Database &db() const { return m_db; }

    template<class T>
    T run(QCoro::Task<T> task)
    {
        return QCoro::waitFor(std::move(task));
    }
    void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

    void put(const QString &path, docdb::Map data)
    {
        QCoro::waitFor(m_db.document(path).set(std::move(data)));
    }
    docdb::DocumentSnapshot get(const QString &path)
    {
        return QCoro::waitFor(m_db.document(path).get());
    }
    QList<docdb::DocumentSnapshot> all(const QString &collection)
    {
        return QCoro::waitFor(m_db.collection(collection).get()).documents;
    }

private:
    std::unique_ptr<TempBackend> m_backend;
    std::unique_ptr<DocumentOnlyBackend> m_documentsOnly;
    docdb::Database m_db;
};

// Collects what a live list delivers.
template<class T>
struct Deliveries
{
    QList<T> values;
    QStringList errors;

    auto onValue()
    {
        return [this](const T &value) { values.append(value); };
    }
    auto onError()
    {
        return [this](const std::exception &error) { errors.append(QString::fromUtf8(error.what())); };
    }
    // Waits until at least `count` values (or an error) have arrived.
    bool waitFor(qsizetype count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return values.size() >= count || !errors.isEmpty(); },
                               timeoutMs) &&
               values.size() >= count;
    }
    bool waitForError(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return !errors.isEmpty(); }, timeoutMs);
    }
};

} // namespace zelvanor::testing
