/*
 * Builds a backend from the real plug-ins in a temporary or given folder and wraps each app's
 * identity and database clients, so tests can see what the application asked of them. The
 * factories given to the backend wrap whatever the engine's built-in factories create and hand the
 * default app's wrappers back through references into AccountsBackend's fields. The constructor
 * points the password key file variable at the data folder and installs the backend as the
 * application's services; the destructor undoes both. waitForTask lets plain test code drive a
 * coroutine task to its end.
 */
#pragma once

#include "app/app_services.h"
#include "engine/engine.h"
#include "host/common/builtin_plugins.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/identity/auth_factory.h"
#include "plugins/url_opener/url_opener.h"
#include "tests/app/services/forwarding_engine.h"
#include "plugins/document_db/database.h"
#include "plugins/identity/auth.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QDir>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <stdexcept>

namespace zelvanor::testing {

namespace detail {

// Holds a task's outcome for waitForTask: done becomes true once the task has ended either way,
// with either value or error set.
template<typename T>
struct TaskOutcome
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
// A void task has no value to keep, only the error and the done flag.
template<>
struct TaskOutcome<void>
{
    std::exception_ptr error;
    bool done = false;
};

// Awaits the task and stores its value, or the exception it threw, in the outcome. done is set
// last, so whoever sees done also sees the result. The outcome must stay alive until then.
template<typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, TaskOutcome<T> *outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

} // namespace detail

// Runs the task to its end in a nested event loop and returns its value or rethrows its error
// (QCoro::waitFor of this QCoro version never returns from a task that fails).
template<typename T>
T waitForTask(QCoro::Task<T> task)
{
    detail::TaskOutcome<T> outcome;
    detail::settle(std::move(task), &outcome);
    // WaitForMoreEvents blocks until an event arrives instead of spinning. There is no timeout, so
    // the loop runs for as long as the task does.
    while (!outcome.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A failed task's exception is rethrown on the caller's stack, so the test sees it as a thrown
    // error.
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

// The real identity client of one app, counting what it is asked.
class CountingAuth : public identity::Auth
{
public:
    explicit CountingAuth(std::shared_ptr<identity::Auth> inner) : m_inner(std::move(inner)) {}

    identity::AuthState currentState() const override { return m_inner->currentState(); }
    QCoro::Task<identity::User> signInWithEmailAndPassword(QString email, QString password) override
    {
        // The address is recorded before delegating, so a sign-in that fails is counted too.
        signInAddresses.append(email);
        return m_inner->signInWithEmailAndPassword(std::move(email), std::move(password));
    }
    QCoro::Task<identity::User> createUserWithEmailAndPassword(QString email,
                                                               QString password) override
    {
        createdAddresses.append(email);
        return m_inner->createUserWithEmailAndPassword(std::move(email), std::move(password));
    }
    QCoro::Task<void> signOut() override
    {
        // Counted before delegating, whether or not the sign-out succeeds.
        ++signOuts;
        return m_inner->signOut();
    }
    // Watching state and fetching tokens pass straight through without being recorded.
    Subscription watchAuthState(identity::AuthStateListener listener) override
    {
        return m_inner->watchAuthState(std::move(listener));
    }
    QCoro::Task<QString> idToken(bool forceRefresh) override
    {
        return m_inner->idToken(forceRefresh);
    }

    // Addresses in call order, with duplicates kept.
    QStringList signInAddresses;
    QStringList createdAddresses;
    int signOuts = 0;

private:
    std::shared_ptr<identity::Auth> m_inner;
};

// The real database engine of one app, recording its queries (those for the service alone
// too) and the size of each commit.
class RecordingDatabase : public ForwardingEngine
{
public:
    using ForwardingEngine::ForwardingEngine;

    // Each query is appended with a result size of -1 before it runs and updated when it returns,
    // so an entry still at -1 is a query that failed or has not finished.
    QCoro::Task<docdb::QuerySnapshot> runQuery(docdb::QuerySpec query) override;
    QCoro::Task<docdb::QuerySnapshot> runQueryOnServer(docdb::QuerySpec query) override;
    QCoro::Task<void> commit(QList<docdb::Write> writes) override
    {
        // The whole batch is recorded as one entry before delegating, so a commit that fails is
        // recorded too.
        commits.append(writes);
        return inner()->commit(std::move(writes));
    }

    struct QueryRun
    {
        docdb::QuerySpec query;
        qsizetype resultSize = 0;
    };
    QList<QueryRun> queries;
    QList<QList<docdb::Write>> commits;
    // Reads from the service of collections under this path fail as when it cannot be reached.
    QString unreachableUnder;
};

// The real plug-ins on a temporary folder, as the host registers them, installed as the
// application's services; the clients of every app are the counting ones above. The stored
// passwords' key file lives in the same folder.
class AccountsBackend
{
public:
    // An existing folder keeps the data across fixtures (a "restart").
    explicit AccountsBackend(const QString &dataDir = {});
    ~AccountsBackend();

    backend::Backend &backend() const { return *m_backend; }
    docdb::Database db() const { return m_backend->defaultApp()->database(); }
    CountingAuth &auth() const { return *m_defaultAuth; }
    RecordingDatabase &database() const { return *m_defaultDatabase; }
    // Names of every app made so far, the default app first.
    const QStringList &appsCreated() const { return *m_appsCreated; }
    const QString &dataDir() const { return m_dataDir; }
    QString keyFile() const;

private:
    // Set only when no folder was given; the temporary folder and its data then go away with this
    // object.
    std::unique_ptr<QTemporaryDir> m_ownDir;
    QString m_dataDir;
    // The key file variable's earlier value, restored by the destructor.
    QByteArray m_savedKeyFile;
    std::unique_ptr<engine::Engine> m_engine;
    // Shared with CountingAuthFactory, which appends each app's name as the app is made.
    std::shared_ptr<QStringList> m_appsCreated = std::make_shared<QStringList>();
    // Both default clients start empty and are filled by the factories, through references, when
    // the default app is created.
    std::shared_ptr<CountingAuth> m_defaultAuth;
    std::shared_ptr<RecordingDatabase> m_defaultDatabase;
    std::shared_ptr<backend::Backend> m_backend;
};


namespace detail {

class CountingAuthFactory : public identity::AuthFactory
{
public:
    // defaultAuth is held by reference, so the field it names must outlive every create call.
    CountingAuthFactory(std::shared_ptr<identity::AuthFactory> inner,
                        std::shared_ptr<QStringList> appsCreated,
                        std::shared_ptr<CountingAuth> &defaultAuth)
        : m_inner(std::move(inner)), m_appsCreated(std::move(appsCreated)),
          m_defaultAuth(defaultAuth)
    {
    }
    std::shared_ptr<identity::Auth> create(const backend::AppConfig &config) override
    {
        // Wraps the engine's client. The app name is recorded for every app, default or not.
        auto auth = std::make_shared<CountingAuth>(m_inner->create(config));
        m_appsCreated->append(config.appName);
        if (config.isDefaultApp)
            m_defaultAuth = auth;
        return auth;
    }

private:
    std::shared_ptr<identity::AuthFactory> m_inner;
    std::shared_ptr<QStringList> m_appsCreated;
    std::shared_ptr<CountingAuth> &m_defaultAuth;
};

class RecordingDatabaseFactory : public docdb::DatabaseFactory
{
public:
    RecordingDatabaseFactory(std::shared_ptr<docdb::DatabaseFactory> inner,
                             std::shared_ptr<RecordingDatabase> &defaultDatabase)
        : m_inner(std::move(inner)), m_defaultDatabase(defaultDatabase)
    {
    }
    std::shared_ptr<docdb::DatabaseEngine> create(const backend::AppConfig &config) override
    {
        // Unlike the identity factory, this one records no app names.
        auto database = std::make_shared<RecordingDatabase>(m_inner->create(config));
        if (config.isDefaultApp)
            m_defaultDatabase = database;
        return database;
    }

private:
    std::shared_ptr<docdb::DatabaseFactory> m_inner;
    std::shared_ptr<RecordingDatabase> &m_defaultDatabase;
};

} // namespace detail

inline QCoro::Task<docdb::QuerySnapshot> RecordingDatabase::runQuery(docdb::QuerySpec query)
{
    // The index is taken before the await, because other queries may append to the list while this
    // one waits.
    const qsizetype index = queries.size();
    queries.append({query, -1});
    docdb::QuerySnapshot result = co_await inner()->runQuery(std::move(query));
    queries[index].resultSize = result.size();
    co_return result;
}

inline QCoro::Task<docdb::QuerySnapshot>
RecordingDatabase::runQueryOnServer(docdb::QuerySpec query)
{
    const qsizetype index = queries.size();
    queries.append({query, -1});
    // Only collections strictly below the prefix fail. With unreachableUnder set to stores/s1, a
    // query on stores/s1/products throws, but one on stores/s1 itself does not, since the prefix
    // check includes the trailing slash. The query is still recorded with -1.
    if (!unreachableUnder.isEmpty() &&
        query.collection.toString().startsWith(unreachableUnder + QLatin1Char('/')))
        throw docdb::DbError(docdb::ErrorCode::Unavailable,
                             QStringLiteral("the service cannot be reached"));
    docdb::QuerySnapshot result = co_await inner()->runQueryOnServer(std::move(query));
    queries[index].resultSize = result.size();
    co_return result;
}

inline AccountsBackend::AccountsBackend(const QString &dataDir) : m_dataDir(dataDir)
{
    // Without a given folder a new temporary one is made. If it is not valid, the constructor
    // throws rather than running without a data folder.
    if (m_dataDir.isEmpty()) {
        m_ownDir = std::make_unique<QTemporaryDir>();
        if (!m_ownDir->isValid())
            throw std::runtime_error("cannot create a temporary folder");
        m_dataDir = m_ownDir->path();
    }
    m_savedKeyFile = qgetenv("ZELVANOR_PASSWORD_KEY_FILE");
    // Set before the engine and its plug-ins are made, so the key path already points inside the
    // data folder.
    qputenv("ZELVANOR_PASSWORD_KEY_FILE", keyFile().toUtf8());

    m_engine = std::make_unique<engine::Engine>(engine::EngineProject::forDataFolder());
    host::registerBuiltInPlugins(*m_engine);
    // These wrapping factories replace the engine's own factories in the backend, and write the
    // default app's clients into m_defaultDatabase and m_defaultAuth.
    auto databases = std::make_shared<detail::RecordingDatabaseFactory>(
        m_engine->serviceAs<docdb::DatabaseFactory>(QString::fromLatin1(docdb::kPluginName)),
        m_defaultDatabase);
    auto identities = std::make_shared<detail::CountingAuthFactory>(
        m_engine->serviceAs<identity::AuthFactory>(QString::fromLatin1(identity::kPluginName)),
        m_appsCreated, m_defaultAuth);
    m_backend = std::make_shared<backend::Backend>(databases, identities);
    backend::BackendOptions options;
    // The default app keeps its data in the chosen folder.
    options.dataDir = m_dataDir;
    m_backend->initializeDefaultApp(options);
    // The URL opener comes from the engine without a wrapper.
    AppServices::install(m_backend, m_engine->serviceAs<urlopener::UrlOpener>(
                                        QString::fromLatin1(urlopener::kPluginName)));
}

inline AccountsBackend::~AccountsBackend()
{
    // The services are removed first, then the wrappers and the backend, and the engine that
    // supplied the plug-ins goes last.
    AppServices::reset();
    m_defaultAuth.reset();
    m_defaultDatabase.reset();
    m_backend.reset();
    m_engine.reset();
    // An empty saved value is treated as unset, so the variable is removed rather than set to an
    // empty value.
    if (m_savedKeyFile.isEmpty())
        qunsetenv("ZELVANOR_PASSWORD_KEY_FILE");
    else
        qputenv("ZELVANOR_PASSWORD_KEY_FILE", m_savedKeyFile);
}

inline QString AccountsBackend::keyFile() const
{
    // Only a path inside the data folder is computed here; nothing in this method creates the
    // file.
    return QDir(m_dataDir).filePath(QStringLiteral("admin-config/stored-passwords.key"));
}

} // namespace zelvanor::testing
