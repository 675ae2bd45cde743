#pragma once

#include "plugins/document_db/engines/sqlite/document_store.h"
#include "plugins/document_db/error.h"
#include "plugins/document_db/query_spec.h"
#include "plugins/document_db/snapshot.h"
#include "plugins/document_db/write.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace zelvanor::docdb::firestore {

// A commit waiting in the cache for the service's answer, in commit order.
struct QueuedCommit
{
    qint64 seq = 0;
    QList<Write> writes;
    // Queued by an earlier run of the program, which may have sent it already.
    bool fromEarlierRun = false;
    // What its sender kept before it first went out (the versions it was pinned to); empty
    // when nothing was kept.
    QByteArray sendGuard;
};

// A queued commit that the service refused, kept with the reason.
struct RefusedCommit
{
    qint64 seq = 0;
    QList<Write> writes;
    QString code;
    QString message;
};

// Documents as the service has them (exists false: gone from the service).
struct RemoteDocuments
{
    QList<DocumentSnapshot> documents;
    // Set when `documents` is this query's whole result: cached documents of the query that
    // are not among them are gone too.
    std::optional<QuerySpec> wholeResult;
    // The listen target the service has now sent in full (see CacheRecords::isSynced).
    QByteArray syncedTarget;
    // A listen target's resume token as of these documents.
    QByteArray tokenTarget;
    std::string resumeToken;
};

// Where a listener on a target picks up after a restart: the token of the last result of the
// service's that the cache stored, and for each document this client has queued writes to, the
// version the service held then (none: the service had no such document).
struct ResumePoint
{
    std::string resumeToken;
    QHash<QString, std::optional<DocumentSnapshot>> queuedAsTheServiceHeld; // by path
};

// The target's documents as the service held them at the point's token: those the cache shows
// (`shown`, its result for the target), with this client's queued documents as the service had
// them.
QList<DocumentSnapshot> documentsAtResume(const QList<DocumentSnapshot> &shown,
                                          const ResumePoint &point);

// The local cache's own records beside its documents, on the cache's worker thread: the queue
// of commits not yet confirmed, and for every document they touch its last state from the
// service (its base). The documents the listeners and reads see are always the base with the
// queued writes applied in commit order; server timestamps read as null until confirmed.
class CacheRecords
{
public:
    // Marks a new file as `owner`'s cache, refuses one of another owner or program, and loads
    // the queue.
    void prepare(sqlite::DocumentStore &store, const QString &owner);

    qint64 enqueue(sqlite::DocumentStore &store, const QList<Write> &writes);
    void storeRemote(sqlite::DocumentStore &store, const RemoteDocuments &remote);
    // The first queued commit, from now on on its way to the service until it is settled.
    std::optional<QueuedCommit> takeNextToSend();
    bool hasQueuedIn(const Path &collection) const;
    // Kept durably with the commit before it goes out.
    void keepSendGuard(sqlite::DocumentStore &store, qint64 seq, const QByteArray &guard);
    // The service applied the commit at `commitTime` (unknown: its timestamps stay null until
    // the service's documents come).
    void acknowledge(sqlite::DocumentStore &store, qint64 seq,
                     const std::optional<Timestamp> &commitTime);
    // The service applied the commit at a time not known, and `readBack` is its documents as
    // the service holds them now: they replace the estimate (nothing of it is applied again).
    void acknowledgeAsRead(sqlite::DocumentStore &store, qint64 seq,
                           const RemoteDocuments &readBack);
    // Rolls the commit back from the documents; `keep`: its writes stay in the file as refused.
    void refuse(sqlite::DocumentStore &store, qint64 seq, const DbError &error, bool keep);
    QList<RefusedCommit> refused(sqlite::DocumentStore &store) const;
    // Whether the service has sent this target's whole result before, so that the cache holds
    // it as it was then (a cold start shows it at once).
    bool isSynced(sqlite::DocumentStore &store, const QByteArray &target) const;
    // Where a listener on `target` (over `collection`, or else on `document`) can pick up
    // from, if the service has brought it anywhere before.
    std::optional<ResumePoint> resumePoint(sqlite::DocumentStore &store, const QByteArray &target,
                                           const std::optional<Path> &collection,
                                           const Path &document) const;

private:
    struct Base
    {
        std::optional<Map> data;
        Timestamp updateTime;
    };
    std::optional<Base> base(sqlite::Connection &connection, const Path &path) const;
    void saveBase(sqlite::Connection &connection, const Path &path, const Base &base) const;
    void dropBase(sqlite::Connection &connection, const Path &path) const;
    bool queuedTouches(const Path &path) const;
    bool sendingTouches(const Path &path) const;
    // `data` to be shown for `path`, quietly when the cache shows it already.
    sqlite::DocumentStore::PutDocument shownAs(sqlite::DocumentStore &store, const Path &path,
                                               std::optional<Map> data) const;
    // The base with every queued write on `path` applied.
    std::optional<Map> replay(std::optional<Map> data, const Path &path) const;
    // Forgets the commit and shows its documents as their bases and the rest of the queue
    // make them, folding its writes into the bases first when `foldAt` is given.
    void settle(sqlite::DocumentStore &store, qint64 seq,
                const std::function<void(sqlite::Connection &)> &record,
                const std::optional<std::optional<Timestamp>> &foldAt);

    std::map<qint64, QList<Write>> m_queued;
    std::map<qint64, QByteArray> m_sendGuards;
    qint64 m_sending = 0;
    qint64 m_loadedUpTo = 0; // the last commit queued before this run
};

// The document after `writes`, in order, as far as can be told here: an update of a document
// this client does not have leaves it missing (the service decides).
std::optional<Map> estimate(const QList<Write> &writes, const Path &path, std::optional<Map> data,
                            const std::optional<Timestamp> &commitTime);

Timestamp wallClockNow();

} // namespace zelvanor::docdb::firestore
