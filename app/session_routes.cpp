/*
 * Factories for each page the session routing shows. Each builds a new widget without a parent, to
 * be owned by the caller.
 */
#include "app/session_routes.h"

#include "app/screens/admin/admin_home_screen.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/shell/app_shell.h"
#include "app/screens/welcome/new_account_welcome_screen.h"

#include <QWidget>

namespace zelvanor {

LoginScreen *makeLoginPage()
{
    return new LoginScreen;
}

QWidget *makeWelcomePage(const QString &fullName, const QString &storeName,
                         std::function<void()> onStart)
{
    // A shop without a name reads as a session without one.
    const std::optional<QString> shopName =
        storeName.isEmpty() ? std::nullopt : std::optional<QString>(storeName);
    return new NewAccountWelcomeScreen(fullName, shopName, std::move(onStart));
}

QWidget *makeShell(const AppUser &user, const Store &store)
{
    return new AppShell(user, store);
}

QWidget *makeAdminHome(const AppUser &user)
{
    return new AdminHomeScreen(user);
}

} // namespace zelvanor
