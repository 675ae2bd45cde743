#pragma once

#include "plugins/document_db/engines/firestore/firestore_client.h"
#include "plugins/document_db/engines/firestore/local_cache.h"

#include <QLockFile>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace zelvanor::docdb::firestore {

// Sends the cache's queued commits to the service one at a time, in commit order, whenever it
// can be reached, and settles each by the service's answer: applied (kept as the service has
// it), or refused (rolled back). One process sends a cache's queue at a time.
class WriteQueue : public std::enable_shared_from_this<WriteQueue>
{
public:
    // `owner`: the cache's user; another user's authorization never carries his commits (they
    // wait for him to sign in again).
    WriteQueue(std::shared_ptr<FirestoreClient> client, std::shared_ptr<LocalCache> cache,
               QString owner);
    ~WriteQueue();

    // Starts sending (what an earlier run left, too).
    void start();
    // Completes when the commit is applied by the service, or as soon as the service is found
    // out of reach (it stays queued and is sent later): a slow answer on a live connection is
    // waited for. Throws the service's refusal (then it is rolled back and forgotten: its
    // caller has the error).
    QCoro::Task<void> settle(qint64 seq);
    // Refusals of commits nobody waits for any more: rolled back and kept in the cache as refused.
    using RefusalListener = std::function<void(const DbError &, const QList<Write> &)>;
    Subscription watchRefusals(RefusalListener listener);
    // The service answered something: a queue waiting to retry is sent now.
    void serviceReachable();
    // A call failed for want of a connection, or a probe found none: commits stop waiting for
    // the service's answers.
    void serviceUnreachable();
    bool offline() const { return m_offline; }

private:
    QCoro::Task<void> drain();
    // Probes the service now and then while the commit waits for its answer.
    QCoro::Task<void> watchAnswer(qint64 seq);
    QCoro::Task<bool> sendFirst();
    QCoro::Task<std::optional<RemoteDocuments>> readBack(QList<Write> writes);
    QCoro::Task<void> acknowledge(QueuedCommit commit, std::optional<Timestamp> commitTime);
    // Rolled back; kept as refused unless its caller still waits (then it has the error).
    QCoro::Task<void> refuse(QueuedCommit commit, DbError refusal);
    void retryLater();
    void releaseWaiters();
    void resolve(qint64 seq, std::optional<DbError> error);

    std::shared_ptr<FirestoreClient> m_client;
    std::shared_ptr<LocalCache> m_cache;
    QString m_owner;
    QObject m_context;
    QTimer m_retry;
    QLockFile m_senderLock;
    std::map<qint64, std::shared_ptr<QPromise<std::optional<DbError>>>> m_waiters;
    std::map<quint64, RefusalListener> m_refusalListeners;
    Subscription m_lostWatch;
    std::set<qint64> m_attempted; // went out this run with no answer: they may have landed
    quint64 m_nextListener = 0;
    int m_failures = 0;
    bool m_draining = false;
    bool m_again = false;
    bool m_offline = false;
};

} // namespace zelvanor::docdb::firestore
