#pragma once

#include "app/services/auth_service.h"
#include "app/session_routes.h"

#include <QWidget>

#include <optional>

class QStackedLayout;

namespace zelvanor {

class SessionResolver;

// The root's home page: follows the sign-in state. Splash until the first state is known, the
// sign-in page with nobody signed in, a session resolver per signed-in user. A sign-out
// discards the resolver and everything below it.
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
    void showPage(QWidget *page);

    AuthService m_auth;
    Subscription m_signInState;
    QStackedLayout *m_layout = nullptr;
    QWidget *m_page = nullptr;
    SessionRoute m_route = SessionRoute::splash;
    SessionResolver *m_resolver = nullptr;
};

} // namespace zelvanor
