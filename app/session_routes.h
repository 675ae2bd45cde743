#pragma once

#include "app/models/app_user.h"
#include "app/models/store.h"

#include <QString>

#include <functional>

class QWidget;

namespace zelvanor {

class LoginScreen;

// Where the session routing stands.
enum class SessionRoute { splash, login, welcome, shell, adminHome };

// The pages the session routing leads to. Each returns a new page without a parent; the
// routing owns it from then on.
LoginScreen *makeLoginPage();
// The first-login welcome; onStart leaves it for the working screen.
QWidget *makeWelcomePage(const QString &fullName, const QString &storeName,
                         std::function<void()> onStart);
// The shop user's working screen.
QWidget *makeShell(const AppUser &user, const Store &store);
// The administrator's console.
QWidget *makeAdminHome(const AppUser &user);

} // namespace zelvanor
