#pragma once

#include "engine/subscription.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace zelvanor::identity {

struct User
{
    QString uid;
    QString email;
    bool operator==(const User &) const = default;
};

// pending until the first state is known; then user holds the signed-in user or nothing.
struct AuthState
{
    bool pending = true;
    std::optional<User> user;
    bool operator==(const AuthState &) const = default;
};

enum class AuthErrorCode {
    InvalidEmail,
    InvalidCredential, // wrong password and unknown address alike
    UserDisabled,
    TooManyRequests,
    EmailAlreadyInUse,
    WeakPassword, // fewer than 6 characters
    NetworkRequestFailed,
    UserNotFound, // console operations on an address no account has
    Internal,
};

// "invalid-email", "invalid-credential", "email-already-in-use", ...
QString authErrorCodeName(AuthErrorCode code);

class AuthError : public std::exception
{
public:
    AuthError(AuthErrorCode code, QString message = {});

    AuthErrorCode code() const { return m_code; }
    QString codeName() const { return authErrorCodeName(m_code); }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    AuthErrorCode m_code;
    QString m_message;
    std::string m_what;
};

using AuthStateListener = std::function<void(const AuthState &)>;

// The identity client of one backend app: e-mail and password accounts. A sign-in, creation
// or sign-out is reported to the state stream before its task completes; a refused one
// changes nothing.
class Auth
{
public:
    virtual ~Auth() = default;

    virtual AuthState currentState() const = 0;
    std::optional<User> currentUser() const { return currentState().user; }

    virtual QCoro::Task<User> signInWithEmailAndPassword(QString email, QString password) = 0;
    // Creates the account and signs it in on this app, as the hosted service does.
    virtual QCoro::Task<User> createUserWithEmailAndPassword(QString email, QString password) = 0;
    virtual QCoro::Task<void> signOut() = 0;

    // The current state at once, then every change, on the GUI thread.
    virtual Subscription watchAuthState(AuthStateListener listener) = 0;

    // The signed-in user's ID token (empty when nobody is signed in).
    virtual QCoro::Task<QString> idToken(bool forceRefresh = false) = 0;
};

} // namespace zelvanor::identity
