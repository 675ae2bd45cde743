#pragma once

#include "app/services/auth_service.h"
#include "app/session_routes.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace zelvanor {

class SessionResolver;

// The root's home page: follows the sign-in state. Splash until the first state is known, the
// sign-in page with nobody signed in, a session resolver per signed-in user. A sign-out
// discards the resolver and everything below it.
//
// The gate owns the one sign-in page. While a sign-in started on it is still being checked,
// the page stays in front (the resolver starts behind it), so a refusal that follows the
// identity's sign-in is shown where the user typed; a resolver that refuses or fails brings
// the same page back.
class AuthGate : public QWidget
{
    Q_OBJECT
public:
    explicit AuthGate(QWidget *parent = nullptr);

    // Where the whole routing stands, the resolver's route included.
    SessionRoute route() const;

signals:
    void routeChanged(zelvanor::SessionRoute route);

private:
    void onSignInState(const std::optional<identity::User> &user);
    void onResolverRoute(SessionRoute route);
    void onPageSignedIn();
    void startResolver(const QString &userId);
    void dropResolver();
    void showLogin();
    void showPage(QWidget *page);
    bool loginInFront() const;

    AuthService m_auth;
    Subscription m_signInState;
    QStackedLayout *m_layout = nullptr;
    QWidget *m_splash = nullptr;
    QPointer<LoginScreen> m_login;
    SessionResolver *m_resolver = nullptr;
    SessionRoute m_shownRoute = SessionRoute::splash;
};

} // namespace zelvanor
