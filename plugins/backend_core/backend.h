#pragma once

#include "plugins/backend_core/backend_options.h"
#include "plugins/document_db/database.h"
#include "plugins/identity/auth.h"

#include <map>
#include <memory>

namespace zelvanor::docdb {
class DatabaseFactory;
}
namespace zelvanor::identity {
class AuthFactory;
}

namespace zelvanor::backend {

inline constexpr const char *kPluginName = "backend_core";

// One backend app: its options, its identity client and its database client.
class BackendApp
{
public:
    BackendApp(QString name, BackendOptions options, std::shared_ptr<identity::Auth> auth,
               std::shared_ptr<docdb::DatabaseEngine> database);

    const QString &name() const { return m_name; }
    const BackendOptions &options() const { return m_options; }
    identity::Auth &auth() const { return *m_auth; }
    const std::shared_ptr<identity::Auth> &authPointer() const { return m_auth; }
    docdb::Database database() const { return m_database; }

private:
    QString m_name;
    BackendOptions m_options;
    std::shared_ptr<identity::Auth> m_auth;
    docdb::Database m_database;
};

// The backend-core plug-in's service: the default app and named secondary apps.
class Backend
{
public:
    Backend(std::shared_ptr<docdb::DatabaseFactory> databases,
            std::shared_ptr<identity::AuthFactory> identities);
    ~Backend();

    // Throws std::runtime_error when an engine is missing or the default app exists already.
    BackendApp &initializeDefaultApp(const BackendOptions &options);
    BackendApp *defaultApp() const { return app(QString::fromLatin1(kDefaultAppName)); }

    // Throws std::runtime_error when the name is taken.
    BackendApp &createApp(const QString &name, const BackendOptions &options);
    // No effect for an unknown name.
    void deleteApp(const QString &name);
    BackendApp *app(const QString &name) const;

private:
    BackendApp &addApp(const QString &name, const BackendOptions &options, bool isDefault);

    std::shared_ptr<docdb::DatabaseFactory> m_databases;
    std::shared_ptr<identity::AuthFactory> m_identities;
    std::map<QString, std::unique_ptr<BackendApp>> m_apps;
};

} // namespace zelvanor::backend
