#include "plugins/document_db/engines/firestore/write_queue.h"

#include "plugins/document_db/engines/firestore/answer_wait.h"
#include "plugins/document_db/engines/firestore/commit_outcome.h"
#include "plugins/document_db/engines/firestore/create_or_update.h"
#include "plugins/document_db/engines/firestore/queued_send.h"
#include "plugins/document_db/engines/firestore/value_codec.h"
#include "plugins/document_db/engines/firestore/write_encoder.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

namespace zelvanor::docdb::firestore {

namespace {

constexpr int kFirstRetryMs = 250;
constexpr int kLongestRetryMs = 5000;
// How long reads go to the cache alone after the service was found out of reach.
constexpr int kRecheckMs = 10000;

} // namespace

WriteQueue::WriteQueue(std::shared_ptr<FirestoreClient> client, std::shared_ptr<LocalCache> cache,
                       QString owner)
    : m_client(std::move(client)), m_cache(std::move(cache)), m_owner(std::move(owner)),
      m_senderLock(m_cache->file() + QStringLiteral(".sender"))
{
    m_senderLock.setStaleLockTime(0); // a lock is stale only when its process is gone
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, &m_context, [this]() { drain(); });
}

WriteQueue::~WriteQueue()
{
    releaseWaiters();
}

void WriteQueue::start()
{
    // Whoever found the service out of reach, commits stop waiting for it.
    std::weak_ptr<WriteQueue> weak = weak_from_this();
    m_lostWatch = m_client->probe()->watchLost([weak]() {
        if (auto queue = weak.lock())
            queue->serviceUnreachable();
    });
    drain();
}

void WriteQueue::serviceReachable()
{
    const bool waiting = m_retry.isActive();
    m_offline = false;
    if (waiting) {
        m_retry.stop();
        drain();
    }
}

void WriteQueue::serviceUnreachable()
{
    m_offline = true;
    releaseWaiters();
    // With nothing queued nobody else finds out when the service is back: look again later.
    if (!m_retry.isActive())
        m_retry.start(kRecheckMs);
}

Subscription WriteQueue::watchRefusals(RefusalListener listener)
{
    const quint64 id = ++m_nextListener;
    m_refusalListeners.emplace(id, std::move(listener));
    std::weak_ptr<WriteQueue> weak = weak_from_this();
    return Subscription([weak, id]() {
        if (auto queue = weak.lock())
            queue->m_refusalListeners.erase(id);
    });
}

QCoro::Task<void> WriteQueue::settle(qint64 seq)
{
    auto promise = std::make_shared<QPromise<std::optional<DbError>>>();
    promise->start();
    QFuture<std::optional<DbError>> answer = promise->future();
    if (m_offline) {
        promise->addResult(std::nullopt);
        promise->finish();
    } else {
        m_waiters.emplace(seq, promise);
        watchAnswer(seq);
    }
    drain();
    const std::optional<DbError> error = co_await answer;
    if (error)
        throw *error;
}

// A service gone silent (frozen, its packets dropped) keeps the commit on its way for the
// call's whole deadline: only a probe tells that apart from a busy service.
QCoro::Task<void> WriteQueue::watchAnswer(qint64 seq)
{
    std::weak_ptr<WriteQueue> weak = weak_from_this();
    std::shared_ptr<ServiceProbe> probe = m_client->probe();
    const auto waiting = [weak, seq]() {
        auto queue = weak.lock();
        return queue && queue->m_waiters.count(seq) > 0 ? queue : nullptr;
    };
    co_await QCoro::sleepFor(kProbeAfter);
    while (waiting()) {
        const bool up = co_await probe->reachable();
        if (!up) {
            if (auto queue = waiting())
                queue->serviceUnreachable();
            co_return;
        }
        co_await QCoro::sleepFor(kProbeAgainAfter);
    }
}

void WriteQueue::resolve(qint64 seq, std::optional<DbError> error)
{
    const auto it = m_waiters.find(seq);
    if (it == m_waiters.end())
        return;
    auto promise = it->second;
    m_waiters.erase(it);
    promise->addResult(std::move(error));
    promise->finish();
}

void WriteQueue::releaseWaiters()
{
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto &[seq, promise] : waiters) {
        promise->addResult(std::nullopt);
        promise->finish();
    }
}

void WriteQueue::retryLater()
{
    m_offline = true;
    ++m_failures;
    // Whoever waits has the commit stored: it is sent when the service is back.
    releaseWaiters();
    m_retry.start(qMin(kFirstRetryMs << qMin(m_failures - 1, 5), kLongestRetryMs));
}

QCoro::Task<void> WriteQueue::drain()
{
    if (m_draining) {
        m_again = true; // a commit queued while the last look found none
        co_return;
    }
    m_draining = true;
    std::shared_ptr<WriteQueue> self = shared_from_this();
    try {
        // Another copy of the program on this cache sends it: this one waits its turn.
        if (!m_senderLock.isLocked() && !m_senderLock.tryLock(0)) {
            m_draining = false;
            retryLater();
            co_return;
        }
        for (;;) {
            m_again = false;
            if (!co_await sendFirst() && !(m_again && !m_offline))
                break;
        }
    } catch (const DbError &error) {
        qWarning().noquote() << QStringLiteral("The queue of commits could not be sent: ")
                             << error.message();
        m_draining = false;
        retryLater();
        co_return;
    }
    m_draining = false;
}

// The commit's documents as the service holds them now; none when they could not be read.
QCoro::Task<std::optional<RemoteDocuments>> WriteQueue::readBack(QList<Write> writes)
{
    std::shared_ptr<FirestoreClient> client = m_client;
    std::vector<std::string> names;
    for (const Write &write : writes)
        names.push_back(client->names().documentName(write.document));
    auto reading = readDocuments(client, names);
    const auto [status, stored] = co_await std::move(reading);
    if (!status.ok())
        co_return std::nullopt;
    RemoteDocuments remote;
    for (const Write &write : writes) {
        const auto it = stored.find(client->names().documentName(write.document));
        remote.documents.append(it == stored.end() ? DocumentSnapshot{write.document, false, {}, {}}
                                                   : decodeDocument(client->names(), it->second));
    }
    co_return remote;
}

// Settled with no commit time, the commit's documents are read back so that what the cache
// shows is the service's, not the estimate applied once more; so is a create-or-update, whose
// estimate cannot tell which of the two the service did.
QCoro::Task<void> WriteQueue::acknowledge(QueuedCommit commit, std::optional<Timestamp> commitTime)
{
    std::shared_ptr<LocalCache> cache = m_cache;
    std::optional<RemoteDocuments> stored;
    if (!commitTime || hasCreateOrUpdate(commit.writes)) {
        auto reading = readBack(commit.writes);
        stored = co_await std::move(reading);
    }
    if (stored)
        co_await cache->acknowledgeAsRead(commit.seq, std::move(*stored));
    else
        co_await cache->acknowledge(commit.seq, commitTime);
}

// Sends the first queued commit; false when there is none or the service cannot be reached.
QCoro::Task<bool> WriteQueue::sendFirst()
{
    std::shared_ptr<LocalCache> cache = m_cache;
    const std::optional<QueuedCommit> next = co_await cache->nextToSend();
    if (!next) {
        // Nothing to prove the service back by: reads try it again.
        m_offline = false;
        m_failures = 0;
        co_return false;
    }
    v1::CommitRequest request;
    request.set_database(m_client->names().database());
    std::optional<DbError> unsendable;
    try {
        for (const Write &write : next->writes)
            *request.add_writes() = encodeWrite(m_client->names(), write);
    } catch (const DbError &error) {
        unsendable = error;
    }
    if (unsendable) {
        co_await refuse(*next, *unsendable);
        co_return true;
    }
    // Sent only as the user who made them, whoever is signed in now.
    const std::string authorization = co_await m_client->authorization();
    if (userOfAuthorization(authorization) != m_owner) {
        retryLater();
        co_return false;
    }
    const qint64 seq = next->seq;
    const bool maybeSent = next->fromEarlierRun || m_attempted.count(seq) > 0;
    SendGuardKeeper keep = [cache, seq](QByteArray guard) {
        return cache->keepSendGuard(seq, std::move(guard));
    };
    auto sending = sendQueuedInPlaceOfStored(m_client, next->writes, std::move(request),
                                             maybeSent, next->sendGuard, std::move(keep));
    const QueuedSendOutcome outcome = co_await std::move(sending);
    if (outcome.kind == QueuedSendOutcome::Kind::Retry) {
        if (outcome.mayHaveLanded)
            m_attempted.insert(seq);
        retryLater();
        co_return false;
    }
    m_offline = false;
    m_attempted.erase(seq);
    if (outcome.kind == QueuedSendOutcome::Kind::Refused) {
        co_await refuse(*next, errorFromStatus(outcome.status));
        co_return true;
    }
    m_failures = 0;
    auto acknowledging = acknowledge(*next, outcome.commitTime);
    co_await std::move(acknowledging);
    resolve(seq, std::nullopt);
    co_return true;
}

QCoro::Task<void> WriteQueue::refuse(QueuedCommit commit, DbError refusal)
{
    std::shared_ptr<LocalCache> cache = m_cache;
    m_offline = false;
    // Rolled back to what the cache last had, and the service's version read back in the same
    // step: it may be later (or hold the commit after all, when whether it landed was unknown).
    auto reading = readBack(commit.writes);
    std::optional<RemoteDocuments> stored = co_await std::move(reading);
    const bool waited = m_waiters.count(commit.seq) > 0;
    co_await cache->refuse(commit.seq, refusal, !waited, std::move(stored));
    if (waited) {
        resolve(commit.seq, refusal);
        co_return;
    }
    qWarning().noquote() << QStringLiteral("A queued commit was refused by the service and "
                                           "rolled back (kept in %1): %2")
                                .arg(cache->file(), refusal.message());
    const auto listeners = m_refusalListeners;
    for (const auto &[id, listener] : listeners)
        listener(refusal, commit.writes);
}

} // namespace zelvanor::docdb::firestore
