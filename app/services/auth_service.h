#pragma once

#include "app/models/app_user.h"
#include "app/models/auth_failure.h"
#include "app/models/login_result.h"
#include "app/models/store.h"
#include "engine/subscription.h"
#include "plugins/identity/auth.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace zelvanor {

struct AuthClients;

// The sign-in address of an account: the phone's ASCII digits at the deployment's pseudo-domain.
QString phoneToEmail(const QString &phone);

// The gateway to the identity service and to the account documents (users, stores, a shop's
// employees, usernameIndex, adminSecrets). It holds only the default app's two clients, so any
// screen makes its own. Failures the user should read arrive as AuthFailure; every other error
// (database, identity) is passed on unchanged. Everything runs on the GUI thread.
class AuthService
{
public:
    using UserListener = std::function<void(const std::optional<identity::User> &)>;
    using EmployeesListener = std::function<void(const QList<AppUser> &)>;
    using StoresListener = std::function<void(const QList<Store> &)>;
    // A database error of the stream or a document that cannot be read.
    using StreamErrorListener = std::function<void(const std::exception &)>;

    // On the default backend app; throws std::logic_error when it is not initialised.
    AuthService();

    // The signed-in user of the default app or nobody: the current state once it is known, then
    // every sign-in and sign-out.
    Subscription authStateChanges(UserListener listener) const;

    QCoro::Task<LoginResult> loginWithUsername(QString username, QString password) const;
    QCoro::Task<void> logout() const;

    QCoro::Task<std::optional<AppUser>> loadAppUser(QString userId) const;
    QCoro::Task<std::optional<Store>> loadStore(QString storeId) const;
    // True when the first-login welcome is due now; it is recorded before this returns.
    QCoro::Task<bool> consumeFirstLogin(AppUser user) const;

    // The new manager's user id, which is also the new shop's id.
    QCoro::Task<QString> createManagerAccount(QString createdBy, QString storeName,
                                              QString ownerName, QString username,
                                              QString ownerPhone, QString email,
                                              QString password) const;
    QCoro::Task<QString> createEmployeeAccount(QString storeId, QString fullName, QString username,
                                               QString phone, QString password) const;

    // The shop's employees, newest first.
    Subscription watchEmployees(const QString &storeId, EmployeesListener onNext,
                                StreamErrorListener onError = {}) const;
    QCoro::Task<void> removeEmployee(QString userId, QString storeId) const;
    QCoro::Task<void> updateStoreWhatsapp(QString storeId, QString number) const;
    // Every shop, newest first.
    Subscription watchAllStores(StoresListener onNext, StreamErrorListener onError = {}) const;

    // The administrator's copy of a manager's password; none when there is none or when it
    // cannot be opened on this machine.
    QCoro::Task<std::optional<QString>> getStoredPassword(QString storeId) const;
    QCoro::Task<void> updateStoredPassword(QString storeId, QString password) const;

    // Where a shop's deletion stands: the sub-collection being emptied and how many of its
    // documents are gone so far, then an empty name for the last step (the shop, its manager's
    // profile and stored password).
    using DeletionProgress = std::function<void(const QString &collection, qsizetype deleted)>;
    QCoro::Task<void> deleteStoreCompletely(QString storeId, DeletionProgress onProgress = {}) const;

private:
    std::shared_ptr<const AuthClients> m_clients;
};

} // namespace zelvanor
