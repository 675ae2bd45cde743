#pragma once

#include "plugins/identity/auth.h"

#include <QList>

#include <memory>

namespace zelvanor::identity::embedded {

class EmbeddedAuth;

// The embedded service's console side: what the hosted service's own console does for its
// accounts. Reached from an identity client of the embedded engine; never sees a hash.
class EmbeddedAccountsAdmin
{
public:
    struct Account
    {
        QString uid;
        QString email;
        bool disabled = false;
    };

    // Null when the client is not the embedded engine's.
    static std::unique_ptr<EmbeddedAccountsAdmin> of(const std::shared_ptr<Auth> &auth);
    ~EmbeddedAccountsAdmin();

    // Ordered by address.
    QCoro::Task<QList<Account>> listAccounts();
    // weak-password, user-not-found. Ends the account's remembered sign-ins.
    QCoro::Task<void> resetPassword(QString email, QString newPassword);
    // user-not-found. Disabling ends the account's remembered sign-ins.
    QCoro::Task<void> setDisabled(QString email, bool disabled);

private:
    explicit EmbeddedAccountsAdmin(std::shared_ptr<EmbeddedAuth> auth);
    std::shared_ptr<EmbeddedAuth> m_auth;
};

} // namespace zelvanor::identity::embedded
