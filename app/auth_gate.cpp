#include "app/auth_gate.h"

#include "app/screens/login/login_screen.h"
#include "app/session_resolver.h"
#include "app/splash_screen.h"

#include <QStackedLayout>

namespace zelvanor {

AuthGate::AuthGate(QWidget *parent)
    : QWidget(parent), m_layout(new QStackedLayout(this)), m_splash(new SplashScreen)
{
    m_layout->addWidget(m_splash);
    m_signInState = m_auth.authStateChanges(
        [this](const std::optional<identity::User> &user) { onSignInState(user); });
}

SessionRoute AuthGate::route() const
{
    QWidget *current = m_layout->currentWidget();
    if (current && current == m_login)
        return SessionRoute::login;
    if (current && current == m_resolver)
        return m_resolver->route();
    return SessionRoute::splash;
}

void AuthGate::onSignInState(const std::optional<identity::User> &user)
{
    if (!user) {
        dropResolver();
        showLogin();
        return;
    }
    // The same user keeps his resolver: it resolves only once.
    if (m_resolver && m_resolver->userId() == user->uid)
        return;
    startResolver(user->uid);
}

void AuthGate::startResolver(const QString &userId)
{
    dropResolver();
    m_resolver = new SessionResolver(userId);
    m_layout->addWidget(m_resolver);
    connect(m_resolver, &SessionResolver::routeChanged, this, &AuthGate::onResolverRoute);
    onResolverRoute(m_resolver->route());
}

void AuthGate::dropResolver()
{
    if (!m_resolver)
        return;
    m_layout->removeWidget(m_resolver);
    m_resolver->disconnect(this);
    m_resolver->hide();
    m_resolver->deleteLater();
    m_resolver = nullptr;
}

bool AuthGate::loginInFront() const
{
    return m_login && m_layout->currentWidget() == m_login && m_login->signingIn();
}

void AuthGate::onResolverRoute(SessionRoute route)
{
    if (route == SessionRoute::login) {
        showLogin();
        return;
    }
    // The page's own checks are still running: what it finds shows on it first.
    if (loginInFront())
        return;
    showPage(m_resolver);
}

void AuthGate::onPageSignedIn()
{
    if (!m_resolver)
        return; // the sign-in state has not arrived yet; it brings the resolver
    if (m_resolver->route() == SessionRoute::login) {
        // The user signed in again after his session failed to resolve: a fresh attempt.
        startResolver(m_resolver->userId());
        return;
    }
    showPage(m_resolver);
}

void AuthGate::showLogin()
{
    if (!m_login) {
        m_login = makeLoginPage();
        m_layout->addWidget(m_login);
        connect(m_login, &LoginScreen::signedIn, this, &AuthGate::onPageSignedIn);
    }
    showPage(m_login);
}

void AuthGate::showPage(QWidget *page)
{
    m_layout->setCurrentWidget(page);
    // The start-up splash shows once; the sign-in page goes once something else is in front,
    // and a sign-out or a refusal brings a new one.
    if (m_splash && page != m_splash) {
        m_layout->removeWidget(m_splash);
        m_splash->deleteLater();
        m_splash = nullptr;
    }
    if (m_login && page != m_login) {
        m_layout->removeWidget(m_login);
        m_login->hide();
        m_login->deleteLater();
        m_login = nullptr;
    }
    const SessionRoute now = route();
    if (now != m_shownRoute) {
        m_shownRoute = now;
        emit routeChanged(now);
    }
}

} // namespace zelvanor
