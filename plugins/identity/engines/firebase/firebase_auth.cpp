/*
 * Client for the hosted email-and-password identity service, over its REST endpoints. Sign-in and
 * sign-up post credentials and adopt the session that comes back, and idToken renews the
 * short-lived ID token through the refresh token. m_sessionVersion is bumped by each sign-in,
 * sign-out and dropped session, and suspended tasks compare it after resuming so they can discard
 * stale results. Session files are loaded, saved and removed on a one-thread pool, so those jobs
 * run in the order they were started.
 */
#include "plugins/identity/engines/firebase/firebase_auth.h"

#include "plugins/identity/engines/firebase/remembered_session.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

namespace zelvanor::identity::firebase {

namespace {

// ID tokens live an hour; renew them a few minutes early so no request carries a stale one.
constexpr qint64 kRenewalMarginSecs = 5 * 60;

QDateTime expiryFrom(const QJsonValue &expiresIn)
{
    // expiresIn arrives as a string of seconds, so "3600" gives one hour from now; a missing or
    // non-positive value falls back to 3600.
    const qint64 seconds = expiresIn.toString().toLongLong();
    return QDateTime::currentDateTimeUtc().addSecs(seconds > 0 ? seconds : 3600);
}

} // namespace

std::shared_ptr<FirebaseAuth> FirebaseAuth::create(FirebaseAuthOptions options)
{
    std::shared_ptr<FirebaseAuth> auth(new FirebaseAuth(std::move(options)));
    // restore is called only once the shared_ptr owns the object, because it calls
    // shared_from_this.
    if (auth->m_state.pending)
        auth->restore();
    return auth;
}

FirebaseAuth::FirebaseAuth(FirebaseAuthOptions options) : m_options(std::move(options))
{
    m_files.setMaxThreadCount(1);
    // The state is pending only when a session file is configured; without one, the client starts
    // settled and signed out.
    m_state = AuthState{!m_options.sessionFile.isEmpty(), std::nullopt};
}

FirebaseAuth::~FirebaseAuth()
{
    m_files.waitForDone();
}

QCoro::Task<void> FirebaseAuth::restore()
{
    auto self = shared_from_this();
    const quint64 version = m_sessionVersion;
    const QString file = m_options.sessionFile;
    auto loading = QtConcurrent::run(&m_files, [file]() { return RememberedSession::load(file); });
    const std::optional<RememberedSession> saved = co_await loading;
    if (version != m_sessionVersion)
        co_return; // signed in or out meanwhile: that wins
    if (!saved) {
        setState(AuthState{false, std::nullopt});
        co_return;
    }
    // The empty ID token and expiry mark the token as stale, so any later idToken call renews it
    // if the renewal below fails.
    m_session = Session{saved->uid, saved->email, {}, saved->refreshToken, {}};
    setState(AuthState{false, User{saved->uid, saved->email}});
    // Renew at once: a refused token (account deleted or disabled) signs the user out; without
    // network the user stays signed in until the service can be asked.
    try {
        co_await renewToken();
    } catch (const AuthError &) {
    }
}

QCoro::Task<User> FirebaseAuth::signInWithEmailAndPassword(QString email, QString password)
{
    return signInWith(RestCall::SignIn, QStringLiteral("accounts:signInWithPassword"),
                      std::move(email), std::move(password));
}

QCoro::Task<User> FirebaseAuth::createUserWithEmailAndPassword(QString email, QString password)
{
    return signInWith(RestCall::SignUp, QStringLiteral("accounts:signUp"), std::move(email),
                      std::move(password));
}

QCoro::Task<User> FirebaseAuth::signInWith(RestCall call, QString method, QString email,
                                           QString password)
{
    auto self = shared_from_this();
    email = email.toLower();
    if (!isPlausibleEmail(email))
        throw AuthError(AuthErrorCode::InvalidEmail, QStringLiteral("malformed address"));
    // The length rule is checked here only for sign-up; sign-in leaves password checks to the
    // service.
    if (call == RestCall::SignUp && password.size() < 6)
        throw AuthError(AuthErrorCode::WeakPassword,
                        QStringLiteral("the password needs at least 6 characters"));
    const QJsonObject request{{QStringLiteral("email"), email},
                              {QStringLiteral("password"), password},
                              {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer =
        co_await post(call, m_options.identityToolkitUrl(method),
                      QJsonDocument(request).toJson(QJsonDocument::Compact), "application/json");
    Session session{answer.value(QStringLiteral("localId")).toString(),
                    answer.value(QStringLiteral("email")).toString(email),
                    answer.value(QStringLiteral("idToken")).toString(),
                    answer.value(QStringLiteral("refreshToken")).toString(),
                    expiryFrom(answer.value(QStringLiteral("expiresIn")))};
    if (session.uid.isEmpty())
        throw AuthError(AuthErrorCode::Internal, QStringLiteral("the answer names no user"));
    const User user{session.uid, session.email};
    adopt(std::move(session));
    co_return user;
}

QCoro::Task<void> FirebaseAuth::signOut()
{
    // Bumping first makes an in-flight restore or renewal discard its result, even when no session
    // exists yet.
    ++m_sessionVersion;
    if (m_session || m_state.pending) {
        dropSession();
    }
    co_return;
}

Subscription FirebaseAuth::watchAuthState(AuthStateListener listener)
{
    const quint64 id = m_nextListener++;
    // The new listener hears the current state at once, before it is stored.
    listener(m_state);
    (*m_listeners)[id] = std::move(listener);
    // The subscription holds only a weak pointer, so cancelling it after the client is gone does
    // nothing.
    std::weak_ptr<Listeners> weak = m_listeners;
    return Subscription([weak, id]() {
        if (auto listeners = weak.lock())
            listeners->erase(id);
    });
}

QCoro::Task<QString> FirebaseAuth::idToken(bool forceRefresh)
{
    auto self = shared_from_this();
    if (!m_session)
        co_return QString();
    // For example, an expiry 4 minutes away falls under the 5-minute margin and triggers a
    // renewal.
    const bool stale = m_session->idToken.isEmpty() ||
                       QDateTime::currentDateTimeUtc().secsTo(m_session->expiresAt) <
                           kRenewalMarginSecs;
    if (forceRefresh || stale)
        co_await renewToken();
    // A sign-out during the renewal leaves no session, so an empty string is returned.
    co_return m_session ? m_session->idToken : QString();
}

QCoro::Task<void> FirebaseAuth::renewToken()
{
    // Calls that need a token at the same time share one renewal.
    if (m_renewal) {
        // Waiters only wait for the running renewal to finish; its failure is not rethrown to
        // them, and they return whatever token the session then holds.
        QFuture<void> running = *m_renewal;
        co_await running;
        co_return;
    }
    auto self = shared_from_this();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_renewal = promise->future();
    std::exception_ptr failure;
    try {
        co_await renewTokenOnce();
    } catch (...) {
        failure = std::current_exception();
    }
    // The shared future is cleared and finished whether or not the renewal failed, so every waiter
    // resumes and the next call starts a new renewal.
    m_renewal.reset();
    promise->finish();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> FirebaseAuth::renewTokenOnce()
{
    const quint64 version = m_sessionVersion;
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), m_session->refreshToken);
    QJsonObject answer;
    try {
        answer = co_await post(RestCall::RefreshToken, m_options.secureTokenUrl(),
                               form.toString(QUrl::FullyEncoded).toUtf8(),
                               "application/x-www-form-urlencoded");
    } catch (const AuthError &error) {
        // A refused renewal ends the session; a network failure keeps it for later.
        if (error.code() != AuthErrorCode::NetworkRequestFailed && version == m_sessionVersion) {
            // Bumping before the drop tells other suspended tasks the session is gone; a refusal
            // that arrives after a newer sign-in leaves that newer session alone.
            ++m_sessionVersion;
            dropSession();
        }
        throw;
    }
    if (version != m_sessionVersion || !m_session)
        co_return; // signed out or in as someone else meanwhile
    m_session->idToken = answer.value(QStringLiteral("id_token")).toString();
    m_session->expiresAt = expiryFrom(answer.value(QStringLiteral("expires_in")));
    const QString refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
    // The session is saved only when the service rotated the refresh token.
    if (!refreshToken.isEmpty() && refreshToken != m_session->refreshToken) {
        m_session->refreshToken = refreshToken;
        remember();
    }
}

QCoro::Task<QJsonObject> FirebaseAuth::post(RestCall call, QString url, QByteArray body,
                                            QByteArray contentType)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // A transfer that stalls for 30 s is aborted; the reply then has no HTTP status and counts as
    // a network failure.
    request.setTransferTimeout(30000);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_network.post(request, body), [](QNetworkReply *r) { r->deleteLater(); });
    co_await reply.get();
    const QByteArray answer = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        throw AuthError(AuthErrorCode::NetworkRequestFailed, reply->errorString());
    if (status != 200)
        throw errorFromServiceMessage(call, serviceMessageOf(answer));
    co_return QJsonDocument::fromJson(answer).object();
}

void FirebaseAuth::adopt(Session session)
{
    ++m_sessionVersion;
    m_session = std::move(session);
    remember();
    setState(AuthState{false, User{m_session->uid, m_session->email}});
}

void FirebaseAuth::dropSession()
{
    m_session.reset();
    if (!m_options.sessionFile.isEmpty()) {
        // Forgetting is queued on the same one-thread pool as saving, so it runs after any earlier
        // save.
        m_files.start([file = m_options.sessionFile]() { RememberedSession::forget(file); });
    }
    setState(AuthState{false, std::nullopt});
}

void FirebaseAuth::remember()
{
    if (m_options.sessionFile.isEmpty() || !m_session)
        return;
    const RememberedSession saved{m_session->uid, m_session->email, m_session->refreshToken};
    m_files.start([file = m_options.sessionFile, saved]() { RememberedSession::save(file, saved); });
}

void FirebaseAuth::setState(AuthState state)
{
    // Equal states are not announced, so listeners hear each change only once.
    if (state == m_state)
        return;
    m_state = std::move(state);
    const Listeners listeners = *m_listeners; // a listener may unsubscribe while told
    for (const auto &[id, listener] : listeners) {
        // A listener removed by an earlier one during this round is skipped.
        if (m_listeners->count(id))
            listener(m_state);
    }
}

} // namespace zelvanor::identity::firebase
