#include "app/auth_gate.h"

#include "app/session_resolver.h"
#include "app/splash_screen.h"

#include <QStackedLayout>

namespace zelvanor {

AuthGate::AuthGate(QWidget *parent) : QWidget(parent), m_layout(new QStackedLayout(this))
{
    showPage(new SplashScreen);
    m_signInState = m_auth.authStateChanges(
        [this](const std::optional<identity::User> &user) { onSignInState(user); });
}

SessionRoute AuthGate::route() const
{
    return m_resolver ? m_resolver->route() : m_route;
}

void AuthGate::onSignInState(const std::optional<identity::User> &user)
{
    if (!user) {
        if (m_resolver || m_route != SessionRoute::login) {
            m_resolver = nullptr;
            m_route = SessionRoute::login;
            showPage(makeLoginPage());
            emit routeChanged(m_route);
        }
        return;
    }
    // The same user keeps his resolver: it resolves only once.
    if (m_resolver && m_resolver->userId() == user->uid)
        return;
    m_resolver = new SessionResolver(user->uid);
    connect(m_resolver, &SessionResolver::routeChanged, this, &AuthGate::routeChanged);
    showPage(m_resolver);
    emit routeChanged(m_resolver->route());
}

void AuthGate::showPage(QWidget *page)
{
    if (m_page) {
        m_layout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
}

} // namespace zelvanor
