#pragma once

#include "plugins/document_db/engines/firestore/cache_records.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace zelvanor::docdb::firestore {

// The hosted engine's local cache: one SQLite file per project and user holding the documents
// this client has seen and the commits the service has not confirmed yet, on the embedded
// engine's storage, codec and listeners. Used from the thread that created it.
class LocalCache
{
public:
    // Opens or creates `file` for `owner` (project and user). A file that cannot be used as
    // this owner's cache (damaged, another program's, another user's) is moved aside under a
    // new name, never overwritten, and a fresh cache started; throws DbError when there is no
    // cache to be had (the engine then works without one).
    LocalCache(const QString &file, const QString &owner);
    ~LocalCache();
    LocalCache(const LocalCache &) = delete;
    LocalCache &operator=(const LocalCache &) = delete;

    const QString &file() const { return m_file; }
    // Why the file found at start was set aside, and its new name; empty when it was used.
    const QString &setAsideReason() const { return m_setAsideReason; }
    const QString &setAsideAs() const { return m_setAsideAs; }

    // The documents as this client sees them: listeners, reads.
    sqlite::SqliteEngine &view() const { return *m_view; }

    // Applied to the documents and queued durably, in one transaction; returns its number.
    QCoro::Task<qint64> enqueue(QList<Write> writes);
    QCoro::Task<void> storeRemote(RemoteDocuments remote);
    // The first queued commit, taken to be sent.
    QCoro::Task<std::optional<QueuedCommit>> nextToSend();
    QCoro::Task<bool> hasQueuedIn(Path collection);
    QCoro::Task<void> keepSendGuard(qint64 seq, QByteArray guard);
    QCoro::Task<void> acknowledge(qint64 seq, std::optional<Timestamp> commitTime);
    QCoro::Task<void> acknowledgeAsRead(qint64 seq, RemoteDocuments readBack);
    // `readBack`: the documents as the service has them now, stored with the rollback.
    QCoro::Task<void> refuse(qint64 seq, DbError error, bool keep,
                             std::optional<RemoteDocuments> readBack = std::nullopt);
    QCoro::Task<QList<RefusedCommit>> refusedCommits();
    QCoro::Task<bool> isSynced(QByteArray target);
    QCoro::Task<std::optional<ResumePoint>>
    resumePoint(QByteArray target, std::optional<Path> collection, Path document);

private:
    void open(const QString &owner);
    void setAside(const QString &reason);

    QString m_file;
    QString m_setAsideReason;
    QString m_setAsideAs;
    std::shared_ptr<sqlite::SqliteEngine> m_view;
    std::shared_ptr<CacheRecords> m_records; // touched on the cache's worker only
};

} // namespace zelvanor::docdb::firestore
