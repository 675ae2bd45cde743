/*
 * Gives console access to an embedded-engine identity client: it forwards listing, password reset
 * and disabling to EmbeddedAuth and copies its rows into the Account type.
 */
#include "plugins/identity/engines/embedded/embedded_accounts_admin.h"

#include "plugins/identity/engines/embedded/embedded_auth.h"

namespace zelvanor::identity::embedded {

EmbeddedAccountsAdmin::EmbeddedAccountsAdmin(std::shared_ptr<EmbeddedAuth> auth)
    : m_auth(std::move(auth))
{
}

EmbeddedAccountsAdmin::~EmbeddedAccountsAdmin() = default;

std::unique_ptr<EmbeddedAccountsAdmin> EmbeddedAccountsAdmin::of(const std::shared_ptr<Auth> &auth)
{
    // A client of another engine, or a null one, gives a null pointer here and so a null result.
    auto embedded = std::dynamic_pointer_cast<EmbeddedAuth>(auth);
    if (!embedded)
        return nullptr;
    // new is called directly because the constructor is private, out of reach of make_unique.
    return std::unique_ptr<EmbeddedAccountsAdmin>(new EmbeddedAccountsAdmin(std::move(embedded)));
}

QCoro::Task<QList<EmbeddedAccountsAdmin::Account>> EmbeddedAccountsAdmin::listAccounts()
{
    // Each task is held in a named local before it is awaited, as EmbeddedAuth does for its jobs.
    auto listing = m_auth->listAccounts();
    const auto rows = co_await listing;
    QList<Account> accounts;
    for (const auto &row : rows)
        accounts.append({row.uid, row.email, row.disabled});
    co_return accounts;
}

QCoro::Task<void> EmbeddedAccountsAdmin::resetPassword(QString email, QString newPassword)
{
    auto reset = m_auth->resetPassword(std::move(email), std::move(newPassword));
    co_await reset;
}

QCoro::Task<void> EmbeddedAccountsAdmin::setDisabled(QString email, bool disabled)
{
    auto change = m_auth->setDisabled(std::move(email), disabled);
    co_await change;
}

} // namespace zelvanor::identity::embedded
