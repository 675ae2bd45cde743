#pragma once

#include "app/services/auth_service.h"
#include "app/session_routes.h"

#include <QWidget>

#include <optional>

class QStackedLayout;

namespace zelvanor {

// What a signed-in identity resolved to: the profile, the shop (none for the administrator) and
// whether the first-login welcome is due.
struct ResolvedSession
{
    AppUser user;
    std::optional<Store> store;
    bool welcomeDue = false;
};

// Turns one signed-in user into a working session, once, and shows where it leads: the splash
// while resolving, the welcome, then the console or the shell. Refused or failed, its route is
// the sign-in page, which the gate shows in front. An unusable account is signed out.
class SessionResolver : public QWidget
{
    Q_OBJECT
public:
    explicit SessionResolver(QString userId, QWidget *parent = nullptr);

    const QString &userId() const { return m_userId; }
    SessionRoute route() const { return m_route; }

signals:
    void routeChanged(zelvanor::SessionRoute route);

private:
    struct Outcome
    {
        std::optional<ResolvedSession> session;
        bool failed = false;
    };

    void onResolved(Outcome outcome);
    void routeSession();
    void showPage(SessionRoute route, QWidget *page);

    static QCoro::Task<std::optional<ResolvedSession>> resolve(AuthService auth, QString userId);
    static QCoro::Task<Outcome> outcomeOf(AuthService auth, QString userId);

    AuthService m_auth;
    QString m_userId;
    QStackedLayout *m_layout = nullptr;
    QWidget *m_page = nullptr;
    SessionRoute m_route = SessionRoute::splash;
    std::optional<ResolvedSession> m_session;
    bool m_welcomeDismissed = false;
};

} // namespace zelvanor
