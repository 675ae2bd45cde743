#pragma once

#include "plugins/identity/auth.h"
#include "plugins/identity/engines/embedded/embedded_auth_options.h"

#include <QList>
#include <QThreadPool>

#include <map>
#include <memory>

template<typename T> class QFutureWatcher;

namespace zelvanor::identity::embedded {

class AccountStore;
class EmbeddedAccountsAdmin;

// The identity client on the embedded file. All file work runs on one worker thread of its
// own; results and state changes come back on the thread that created the client.
// The ID token is an opaque, non-secret marker of the signed-in user: nothing checks it here.
class EmbeddedAuth : public Auth, public std::enable_shared_from_this<EmbeddedAuth>
{
public:
    explicit EmbeddedAuth(EmbeddedAuthOptions options);
    ~EmbeddedAuth() override;

    AuthState currentState() const override { return m_state; }
    QCoro::Task<User> signInWithEmailAndPassword(QString email, QString password) override;
    QCoro::Task<User> createUserWithEmailAndPassword(QString email, QString password) override;
    QCoro::Task<void> signOut() override;
    Subscription watchAuthState(AuthStateListener listener) override;
    QCoro::Task<QString> idToken(bool forceRefresh = false) override;

private:
    friend class EmbeddedAccountsAdmin;
    struct Listeners;
    struct AccountRow
    {
        QString uid;
        QString email;
        bool disabled = false;
    };

    QCoro::Task<QList<AccountRow>> listAccounts();
    QCoro::Task<void> resetPassword(QString email, QString newPassword);
    QCoro::Task<void> setDisabled(QString email, bool disabled);
    struct RestoreResult;

    // Runs job(store) on the worker; its AuthError is rethrown here.
    template<typename Result, typename Job> QCoro::Task<Result> onWorker(Job job);
    void startRestore();
    void setState(AuthState state);

    std::shared_ptr<AccountStore> m_store;
    QThreadPool m_worker;
    AuthState m_state;
    std::shared_ptr<Listeners> m_listeners;
    std::unique_ptr<QFutureWatcher<RestoreResult>> m_restore;
};

} // namespace zelvanor::identity::embedded
