#pragma once

#include "plugins/identity/auth.h"
#include "plugins/identity/engines/embedded/embedded_auth_options.h"
#include "plugins/identity/engines/embedded/session_file.h"
#include "plugins/identity/engines/embedded/sqlite_connection.h"

#include <QList>

#include <memory>
#include <optional>

namespace zelvanor::identity::embedded {

struct AccountSummary
{
    QString uid;
    QString email;
    bool disabled = false;
    bool operator==(const AccountSummary &) const = default;
};

// The accounts in the shared file. Blocking: it runs on the engine's worker thread only,
// one call at a time. Failures throw AuthError.
class AccountStore
{
public:
    explicit AccountStore(EmbeddedAuthOptions options);
    ~AccountStore();

    User signIn(const QString &email, const QString &password);
    User createAccount(const QString &email, const QString &password);

    // The remembered sign-in of an app that remembers one; no effect for others.
    std::optional<User> restoreSession();
    void rememberSession(const QString &uid);
    void forgetSession();

    QList<AccountSummary> accounts();
    void resetPassword(const QString &email, const QString &password);
    void setDisabled(const QString &email, bool disabled);

private:
    struct StoredAccount
    {
        QString uid;
        QByteArray hash;
        bool disabled = false;
    };

    SqliteConnection &db();
    SessionFile *sessionFile();
    std::optional<StoredAccount> findAccount(const QString &email);
    qint64 now() const;
    QString checkedEmail(const QString &email) const;
    void checkNotThrottled(const QString &email);
    void recordFailure(const QString &email);
    void clearFailures(const QString &email);
    void rehashIfNeeded(const QString &uid, const QByteArray &hash, const QString &password);
    QString uidOf(const QString &email);
    void deleteSessionsOf(const QString &uid);
    void deleteSession(const QByteArray &token);

    EmbeddedAuthOptions m_options;
    std::unique_ptr<SqliteConnection> m_db;
    std::optional<SessionFile> m_sessionFile;
    QByteArray m_sessionToken;
};

} // namespace zelvanor::identity::embedded
