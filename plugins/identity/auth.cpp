/*
 * Gives each AuthErrorCode its kebab-case name and builds AuthError's what() text from that name
 * and the message.
 */
#include "plugins/identity/auth.h"

namespace zelvanor::identity {

QString authErrorCodeName(AuthErrorCode code)
{
    switch (code) {
    case AuthErrorCode::InvalidEmail: return QStringLiteral("invalid-email");
    case AuthErrorCode::InvalidCredential: return QStringLiteral("invalid-credential");
    case AuthErrorCode::UserDisabled: return QStringLiteral("user-disabled");
    case AuthErrorCode::TooManyRequests: return QStringLiteral("too-many-requests");
    case AuthErrorCode::EmailAlreadyInUse: return QStringLiteral("email-already-in-use");
    case AuthErrorCode::WeakPassword: return QStringLiteral("weak-password");
    case AuthErrorCode::NetworkRequestFailed: return QStringLiteral("network-request-failed");
    case AuthErrorCode::UserNotFound: return QStringLiteral("user-not-found");
    case AuthErrorCode::Internal: return QStringLiteral("internal-error");
    }
    // Reached only for a value outside the enumerators; it falls back to the internal-error name.
    return QStringLiteral("internal-error");
}

// m_what is built once here so what() can return a pointer into a string that lives as long as the
// error; an empty message gives "[weak-password] ".
AuthError::AuthError(AuthErrorCode code, QString message)
    : m_code(code), m_message(std::move(message)),
      m_what(("[" + authErrorCodeName(code) + "] " + m_message).toStdString())
{
}

} // namespace zelvanor::identity
