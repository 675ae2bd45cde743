/*
 * Runs every AccountStore call on a private pool of one thread and hands the results back as
 * coroutine tasks. onWorker wraps a job so that an exception comes back as an AuthError inside an
 * Outcome and is rethrown where the task resumes; any other std::exception becomes an internal
 * error. Sign-ins, account creations and sign-outs then change m_state through setState, which
 * tells the subscribed listeners. A pending state is settled by the restore started in the
 * constructor or by an earlier sign-in or sign-out. Public operations hold shared_from_this so the
 * client outlives its running jobs.
 */
#include "plugins/identity/engines/embedded/embedded_auth.h"

#include "plugins/identity/engines/embedded/account_store.h"

#include <QCoro/QCoroFuture>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace zelvanor::identity::embedded {

namespace {

Q_LOGGING_CATEGORY(lcAuth, "zelvanor.identity")

struct Nothing
{
};

// When runCaught returns, exactly one of value and error is set.
template<typename Result> struct Outcome
{
    std::optional<Result> value;
    std::optional<AuthError> error;
};

template<typename Result, typename Job> Outcome<Result> runCaught(Job &job, AccountStore &store)
{
    Outcome<Result> outcome;
    try {
        // A job returning void reports success with a Nothing value, so every Outcome has the same
        // shape.
        if constexpr (std::is_same_v<Result, Nothing>) {
            job(store);
            outcome.value = Nothing{};
        } else {
            outcome.value = job(store);
        }
    } catch (const AuthError &error) {
        outcome.error = error;
    } catch (const std::exception &error) {
        outcome.error = AuthError(AuthErrorCode::Internal, QString::fromUtf8(error.what()));
    }
    return outcome;
}

} // namespace

struct EmbeddedAuth::Listeners
{
    // Listeners are held by shared_ptr under increasing ids, so the copy of the map made in
    // setState keeps each one alive during its call even if it is unsubscribed.
    std::map<quint64, std::shared_ptr<AuthStateListener>> byId;
    quint64 nextId = 1;
};

struct EmbeddedAuth::RestoreResult
{
    std::optional<User> user;
    QString error;
};

EmbeddedAuth::EmbeddedAuth(EmbeddedAuthOptions options)
    : m_store(std::make_shared<AccountStore>(options)), m_listeners(std::make_shared<Listeners>())
{
    // One thread makes store calls run one at a time, as AccountStore requires; -1 keeps that
    // thread from expiring.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    if (options.remembersSignIn)
        startRestore();
    else
        m_state = AuthState{false, std::nullopt};
}

EmbeddedAuth::~EmbeddedAuth()
{
    // The watcher is dropped first so its finished handler cannot run against a client being
    // destroyed.
    m_restore.reset();
    // Closing the connection is the last job; the worker holds no other work by now, since
    // every running operation keeps this client alive until it finishes.
    auto closed =
        QtConcurrent::run(&m_worker, [store = std::move(m_store)]() mutable { store.reset(); });
    closed.waitForFinished();
    m_worker.waitForDone();
}

void EmbeddedAuth::startRestore()
{
    m_restore = std::make_unique<QFutureWatcher<RestoreResult>>();
    QObject::connect(m_restore.get(), &QFutureWatcherBase::finished, m_restore.get(), [this] {
        const RestoreResult result = m_restore->result();
        if (!result.error.isEmpty())
            qCWarning(lcAuth) << "cannot restore the remembered sign-in:" << result.error;
        // A sign-in or sign-out made meanwhile has settled the state already.
        if (m_state.pending)
            setState(AuthState{false, result.user});
    });
    // The restore runs on the worker like every other store call; an exception becomes error text
    // that is logged when it finishes, not a failed state.
    m_restore->setFuture(QtConcurrent::run(&m_worker, [store = m_store]() {
        RestoreResult result;
        try {
            result.user = store->restoreSession();
        } catch (const std::exception &error) {
            result.error = QString::fromUtf8(error.what());
        }
        return result;
    }));
}

// GCC 12 mishandles temporaries with destructors inside a co_await expression (they are
// destroyed twice), so jobs are named locals before they are awaited.
template<typename Result, typename Job> QCoro::Task<Result> EmbeddedAuth::onWorker(Job job)
{
    // The job holds its own reference to the store.
    auto future = QtConcurrent::run(&m_worker, [store = m_store, job = std::move(job)]() mutable {
        return runCaught<Result>(job, *store);
    });
    // Resumes once the worker has finished; an AuthError caught there is rethrown here, in the
    // awaiting coroutine.
    Outcome<Result> outcome = co_await future;
    if (outcome.error)
        throw *outcome.error;
    co_return std::move(*outcome.value);
}

QCoro::Task<User> EmbeddedAuth::signInWithEmailAndPassword(QString email, QString password)
{
    const auto keepAlive = shared_from_this();
    // Signing in and remembering the session run in one job, so no other store call can come
    // between them.
    auto job = [email, password](AccountStore &store) {
        User user = store.signIn(email, password);
        store.rememberSession(user.uid);
        return user;
    };
    User user = co_await onWorker<User>(std::move(job));
    // Reached only after the job succeeded; a thrown error skips it and leaves the state as it
    // was.
    setState(AuthState{false, user});
    co_return user;
}

QCoro::Task<User> EmbeddedAuth::createUserWithEmailAndPassword(QString email, QString password)
{
    const auto keepAlive = shared_from_this();
    auto job = [email, password](AccountStore &store) {
        User user = store.createAccount(email, password);
        store.rememberSession(user.uid);
        return user;
    };
    User user = co_await onWorker<User>(std::move(job));
    setState(AuthState{false, user});
    co_return user;
}

QCoro::Task<void> EmbeddedAuth::signOut()
{
    const auto keepAlive = shared_from_this();
    // The state is cleared before the worker runs, so listeners see the sign-out even if
    // forgetting the session then fails.
    setState(AuthState{false, std::nullopt});
    try {
        auto job = [](AccountStore &store) { store.forgetSession(); };
        co_await onWorker<Nothing>(std::move(job));
    } catch (const AuthError &error) {
        // Signed out all the same; the stale remembered sign-in is dropped at the next start.
        qCWarning(lcAuth) << "cannot forget the remembered sign-in:" << error.what();
    }
}

Subscription EmbeddedAuth::watchAuthState(AuthStateListener listener)
{
    // Ids are never reused, so a late unsubscribe cannot remove a newer listener.
    const quint64 id = m_listeners->nextId++;
    auto shared = std::make_shared<AuthStateListener>(std::move(listener));
    m_listeners->byId.emplace(id, shared);
    (*shared)(m_state);
    // The weak pointer lets a Subscription outlive the client; unsubscribing then does nothing.
    return Subscription([weak = std::weak_ptr<Listeners>(m_listeners), id] {
        if (auto listeners = weak.lock())
            listeners->byId.erase(id);
    });
}

QCoro::Task<QList<EmbeddedAuth::AccountRow>> EmbeddedAuth::listAccounts()
{
    const auto keepAlive = shared_from_this();
    auto job = [](AccountStore &store) { return store.accounts(); };
    const QList<AccountSummary> summaries =
        co_await onWorker<QList<AccountSummary>>(std::move(job));
    QList<AccountRow> rows;
    for (const auto &summary : summaries)
        rows.append({summary.uid, summary.email, summary.disabled});
    co_return rows;
}

QCoro::Task<void> EmbeddedAuth::resetPassword(QString email, QString newPassword)
{
    const auto keepAlive = shared_from_this();
    auto job = [email, newPassword](AccountStore &store) {
        store.resetPassword(email, newPassword);
    };
    co_await onWorker<Nothing>(std::move(job));
}

QCoro::Task<void> EmbeddedAuth::setDisabled(QString email, bool disabled)
{
    const auto keepAlive = shared_from_this();
    auto job = [email, disabled](AccountStore &store) { store.setDisabled(email, disabled); };
    co_await onWorker<Nothing>(std::move(job));
}

QCoro::Task<QString> EmbeddedAuth::idToken(bool)
{
    // The token is the prefix followed by the uid, e.g. "embedded:abc" for uid "abc", or empty
    // when signed out; forceRefresh is ignored.
    co_return m_state.user ? QStringLiteral("embedded:") + m_state.user->uid : QString();
}

void EmbeddedAuth::setState(AuthState state)
{
    // Equal states are dropped, so signing in again as the same user tells listeners nothing.
    if (state == m_state)
        return;
    m_state = std::move(state);
    // Delivering a copy means that a listener calling setState again cannot change what the rest
    // of this round receives.
    const AuthState delivered = m_state;
    // A listener may subscribe or unsubscribe others while being told.
    const auto listeners = m_listeners;
    // The count check skips listeners removed during delivery; those added during delivery are not
    // told this change.
    const auto snapshot = listeners->byId;
    for (const auto &[id, listener] : snapshot) {
        if (listeners->byId.count(id))
            (*listener)(delivered);
    }
}

} // namespace zelvanor::identity::embedded
