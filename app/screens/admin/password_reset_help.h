#pragma once

#include <QString>

namespace zelvanor {

// Where a shop's real sign-in code is reset: the identity service's console on the hosted
// backend, the console tool on the embedded one.
enum class PasswordResetRoute { hostedConsole, adminTool };

// The route of the backend this program runs on.
PasswordResetRoute runningPasswordResetRoute();

// The account-details hint: the steps to reset the code of the shop with that phone.
QString passwordResetSteps(PasswordResetRoute route, const QString &ownerPhone);
// The note of the edit-code dialog: this edit changes only the stored copy.
QString storedCodeEditNote(PasswordResetRoute route);

} // namespace zelvanor
