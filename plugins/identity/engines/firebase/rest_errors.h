#pragma once

#include "plugins/identity/auth.h"

#include <QByteArray>
#include <QString>

namespace zelvanor::identity::firebase {

enum class RestCall { SignUp, SignIn, RefreshToken };

// The identity service's error text ("EMAIL_EXISTS", "WEAK_PASSWORD : Password should be ...")
// as the interface's error.
AuthError errorFromServiceMessage(RestCall call, const QString &message);
// The error text inside an error answer's body, or empty.
QString serviceMessageOf(const QByteArray &body);

// What the service would refuse anyway, checked before any request: an address with one '@',
// something on both sides and no spaces; a password of at least 6 characters on creation.
bool isPlausibleEmail(const QString &email);

} // namespace zelvanor::identity::firebase
