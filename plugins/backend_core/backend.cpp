/*
 * Keeps the backend apps by name and builds each one from two plug-in factories: addApp asks the
 * identity factory for an Auth, then the database factory for an engine, and hands both the same
 * AppConfig. The default app is an ordinary entry under kDefaultAppName.
 */
#include "plugins/backend_core/backend.h"

#include "plugins/document_db/database_factory.h"
#include "plugins/identity/auth_factory.h"

#include <stdexcept>

namespace zelvanor::backend {

BackendApp::BackendApp(QString name, BackendOptions options,
                       std::shared_ptr<identity::Auth> auth,
                       std::shared_ptr<docdb::DatabaseEngine> database)
    : m_name(std::move(name)), m_options(std::move(options)), m_auth(std::move(auth)),
      m_database(std::move(database))
{
}

Backend::Backend(std::shared_ptr<docdb::DatabaseFactory> databases,
                 std::shared_ptr<identity::AuthFactory> identities)
    : m_databases(std::move(databases)), m_identities(std::move(identities))
{
}

Backend::~Backend() = default;

BackendApp &Backend::initializeDefaultApp(const BackendOptions &options)
{
    return addApp(QString::fromLatin1(kDefaultAppName), options, true);
}

BackendApp &Backend::createApp(const QString &name, const BackendOptions &options)
{
    return addApp(name, options, false);
}

BackendApp &Backend::addApp(const QString &name, const BackendOptions &options, bool isDefault)
{
    // Both checks run before either factory is called, so a refused call builds no engine.
    if (!m_databases || !m_identities)
        throw std::runtime_error("the database and identity plug-ins are not registered");
    if (m_apps.count(name))
        throw std::runtime_error("a backend app named " + name.toStdString() + " exists already");

    AppConfig config{name, isDefault, options, {}};
    std::shared_ptr<identity::Auth> auth = m_identities->create(config);
    // The callback is set after the identity factory has run, so only the database engine receives
    // it. The weak pointer stops that engine from keeping the Auth alive, and once the Auth is
    // gone the token is an empty string.
    std::weak_ptr<identity::Auth> weakAuth = auth;
    config.idToken = [weakAuth]() -> QCoro::Task<QString> {
        if (auto auth = weakAuth.lock())
            co_return co_await auth->idToken(false);
        co_return QString();
    };
    auto database = m_databases->create(config);
    // The entry is made only after both factories have returned, so a throw from either of them
    // leaves no app behind.
    auto &slot = m_apps[name];
    slot = std::make_unique<BackendApp>(name, options, std::move(auth), std::move(database));
    return *slot;
}

void Backend::deleteApp(const QString &name)
{
    m_apps.erase(name);
}

BackendApp *Backend::app(const QString &name) const
{
    const auto it = m_apps.find(name);
    return it == m_apps.end() ? nullptr : it->second.get();
}

} // namespace zelvanor::backend
