/*
 * Turns one user id into a session and shows the page it leads to. The constructor shows the
 * splash and starts outcomeOf. When that task completes, onResolved stores the session and
 * routeSession picks the page. resolve accepts an active administrator without a shop, and any
 * other user only with an active profile and a loadable store; otherwise it signs out. outcomeOf
 * turns exceptions into an outcome without a session. showPage keeps a single page in the stacked
 * layout and emits routeChanged on every change.
 */
#include "app/session_resolver.h"

#include "app/splash_screen.h"

#include <QPointer>
#include <QStackedLayout>
#include <QtDebug>

namespace zelvanor {

SessionResolver::SessionResolver(QString userId, QWidget *parent)
    : QWidget(parent), m_userId(std::move(userId)), m_layout(new QStackedLayout(this))
{
    showPage(SessionRoute::splash, new SplashScreen);
    // The static coroutine takes its own copies of the service and the id, so the task does not
    // read the widget's members while it runs.
    QCoro::connect(outcomeOf(m_auth, m_userId), this,
                   [this](Outcome outcome) { onResolved(std::move(outcome)); });
}

// The results of co_await stay in named values: this compiler mishandles temporaries around a
// co_await inside a braced initialiser.
QCoro::Task<std::optional<ResolvedSession>> SessionResolver::resolve(AuthService auth,
                                                                     QString userId)
{
    const std::optional<AppUser> user = co_await auth.loadAppUser(userId);
    std::optional<ResolvedSession> session;
    // The admin test comes first, so an administrator needs no storeId. An inactive user of any
    // role ends up without a store and is signed out below.
    if (user && user->active && user->role == AppRole::admin) {
        session.emplace();
        session->user = *user;
        co_return session;
    }
    std::optional<Store> store;
    // A store id that loadStore cannot resolve also leaves `store` empty and leads to logout.
    if (user && user->active && user->storeId) {
        const QString storeId = *user->storeId;
        store = co_await auth.loadStore(storeId);
    }
    if (!store) {
        co_await auth.logout();
        co_return session;
    }
    // The first-login flag is consumed only once the session is known to be usable.
    const bool welcomeDue = co_await auth.consumeFirstLogin(*user);
    session.emplace();
    session->user = *user;
    session->store = std::move(store);
    session->welcomeDue = welcomeDue;
    co_return session;
}

QCoro::Task<SessionResolver::Outcome> SessionResolver::outcomeOf(AuthService auth, QString userId)
{
    Outcome outcome;
    try {
        outcome.session = co_await resolve(std::move(auth), std::move(userId));
        co_return outcome;
    } catch (const std::exception &error) {
        // Not retried while this resolver stays; the user is not signed out.
        qWarning("zelvanor: the session could not be resolved: %s", error.what());
    }
    // onResolved reads only the session, so a failure routes to sign-in like a refusal, but
    // without logout.
    outcome.failed = true;
    co_return outcome;
}

void SessionResolver::onResolved(Outcome outcome)
{
    m_session = std::move(outcome.session);
    routeSession();
}

void SessionResolver::routeSession()
{
    if (!m_session) {
        // The gate shows its sign-in page in front of this one.
        showPage(SessionRoute::login, new QWidget);
        return;
    }
    const ResolvedSession &session = *m_session;
    // m_welcomeDismissed makes the welcome appear once per resolver.
    if (session.welcomeDue && !m_welcomeDismissed) {
        // The QPointer turns a start action after the resolver is gone into a no-op, and the
        // dismissed check stops a repeated action from routing twice.
        QPointer<SessionResolver> self(this);
        showPage(SessionRoute::welcome,
                 makeWelcomePage(session.user.fullName, session.store->storeName, [self] {
                     if (!self || self->m_welcomeDismissed)
                         return;
                     self->m_welcomeDismissed = true;
                     self->routeSession();
                 }));
        return;
    }
    // Only administrator sessions lack a store, since resolve sets the store for every other
    // session it returns.
    if (session.user.role == AppRole::admin)
        showPage(SessionRoute::adminHome, makeAdminHome(session.user));
    else
        showPage(SessionRoute::shell, makeShell(session.user, *session.store));
}

void SessionResolver::showPage(SessionRoute route, QWidget *page)
{
    // The old page may be the sender of what brought us here (the welcome's start action).
    if (m_page) {
        m_layout->removeWidget(m_page);
        m_page->hide();
        // deleteLater rather than delete, so the old page outlives the signal it may be emitting.
        m_page->deleteLater();
    }
    m_page = page;
    m_route = route;
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    emit routeChanged(route);
}

} // namespace zelvanor
