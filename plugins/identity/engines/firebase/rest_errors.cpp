/*
 * Turns the identity service's error answers into the interface's AuthError, and checks an email's
 * shape before any request. serviceMessageOf pulls error.message out of an answer body.
 * errorFromServiceMessage maps that text's leading code and keeps the full text as the error's
 * message.
 */
#include "plugins/identity/engines/firebase/rest_errors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace zelvanor::identity::firebase {

AuthError errorFromServiceMessage(RestCall call, const QString &message)
{
    // Only the part before the first ':' decides. "WEAK_PASSWORD : Password should be ..." gives
    // "WEAK_PASSWORD", a text without ':' is used whole, and an empty text matches nothing and
    // ends as Internal.
    const QString code = message.section(QLatin1Char(':'), 0, 0).trimmed();
    if (code == QLatin1String("EMAIL_EXISTS"))
        return AuthError(AuthErrorCode::EmailAlreadyInUse, message);
    if (code == QLatin1String("WEAK_PASSWORD"))
        return AuthError(AuthErrorCode::WeakPassword, message);
    if (code == QLatin1String("MISSING_PASSWORD"))
        return AuthError(call == RestCall::SignUp ? AuthErrorCode::WeakPassword
                                                  : AuthErrorCode::InvalidCredential,
                         message);
    if (code == QLatin1String("INVALID_PASSWORD") || code == QLatin1String("EMAIL_NOT_FOUND") ||
        code == QLatin1String("INVALID_LOGIN_CREDENTIALS"))
        return AuthError(AuthErrorCode::InvalidCredential, message);
    if (code == QLatin1String("INVALID_EMAIL") || code == QLatin1String("MISSING_EMAIL"))
        return AuthError(AuthErrorCode::InvalidEmail, message);
    if (code == QLatin1String("USER_DISABLED"))
        return AuthError(AuthErrorCode::UserDisabled, message);
    if (code == QLatin1String("TOO_MANY_ATTEMPTS_TRY_LATER"))
        return AuthError(AuthErrorCode::TooManyRequests, message);
    // These codes count as a bad credential only when renewing a token. From sign-up or sign-in
    // they fall through to Internal.
    if (call == RestCall::RefreshToken &&
        (code == QLatin1String("TOKEN_EXPIRED") || code == QLatin1String("USER_NOT_FOUND") ||
         code == QLatin1String("INVALID_REFRESH_TOKEN")))
        return AuthError(AuthErrorCode::InvalidCredential, message);
    return AuthError(AuthErrorCode::Internal, message);
}

QString serviceMessageOf(const QByteArray &body)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    return root.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
}

bool isPlausibleEmail(const QString &email)
{
    // Exactly one '@', with something on both sides and no whitespace: "a@b" matches, while
    // "a@b@c" and "a b@c" do not.
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+$"));
    return shape.match(email).hasMatch();
}

} // namespace zelvanor::identity::firebase
