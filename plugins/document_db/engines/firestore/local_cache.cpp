/*
 * Runs the Firestore engine's local cache on an SQLite engine's worker thread. Each operation
 * submits a job to that worker which calls the shared `CacheRecords`, and the returned task awaits
 * the job's value or error. Jobs that change stored documents or the queue refresh the worker's
 * listeners afterwards. The constructor opens the file. If that fails for any reason but
 * `Unavailable`, it moves the file with its log and shared memory aside and opens a fresh one.
 */
#include "plugins/document_db/engines/firestore/local_cache.h"

#include "plugins/document_db/engines/sqlite/worker_jobs.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <variant>

#include <unistd.h>

namespace zelvanor::docdb::firestore {

using sqlite::awaitDone;
using sqlite::Connection;
using sqlite::awaitValue;
using sqlite::EngineWorker;
using sqlite::submit;

// Opens at most twice. An error from the second open, or from moving the files aside, leaves the
// constructor.
LocalCache::LocalCache(const QString &file, const QString &owner) : m_file(file)
{
    try {
        open(owner);
    } catch (const DbError &error) {
        // Busy or unreadable for a reason of the disk's: nothing to set aside.
        if (error.code() == ErrorCode::Unavailable)
            throw;
        // The failed engine is dropped before its files are renamed.
        m_view.reset();
        setAside(error.message());
        open(owner);
    }
}

LocalCache::~LocalCache() = default;

void LocalCache::open(const QString &owner)
{
    m_view = std::make_shared<sqlite::SqliteEngine>(m_file);
    // A fresh records object goes with each engine; jobs capture the shared pointer, so the
    // records outlive the call that queued them.
    m_records = std::make_shared<CacheRecords>();
    auto records = m_records;
    auto ready = submit<std::monostate>(*m_view->worker(), [records, owner](EngineWorker &w) {
        records->prepare(w.store(), owner);
    });
    // Blocks the constructing thread until `prepare` has run on the worker. An exception thrown
    // there comes back in the result and is rethrown here, which is what the constructor's catch
    // sees.
    ready.waitForFinished();
    if (const std::exception_ptr error = ready.result().error)
        std::rethrow_exception(error);
}

void LocalCache::setAside(const QString &reason)
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = m_file + QStringLiteral(".unusable-") + stamp;
    for (int n = 2; QFile::exists(target) || QFile::exists(target + QStringLiteral("-wal")); ++n)
        target = m_file + QStringLiteral(".unusable-%1-%2").arg(stamp).arg(n);
    // The log and shared memory go with the file: they may hold what it lacks.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()}) {
        // The log and shared memory are renamed before the main file. A failed rename throws at
        // once, and anything renamed before it stays at the new name.
        if (QFile::exists(m_file + suffix) && !QFile::rename(m_file + suffix, target + suffix))
            throw DbError(ErrorCode::Unavailable,
                          QStringLiteral("cannot move the unusable cache %1 aside").arg(m_file));
    }
    m_setAsideReason = reason;
    m_setAsideAs = target;
    qWarning().noquote() << QStringLiteral(
                                "The local cache %1 could not be used (%2); it was moved "
                                "to %3 and a new cache started.")
                                .arg(m_file, reason, target);
}

namespace {

// Waits until the write-ahead log is on the disk, as a commit with synchronous FULL does.
void flushLog(const QString &log)
{
    QFile file(log);
    // ExistingOnly makes a missing log an error instead of creating an empty one.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || ::fsync(file.handle()) != 0)
        throw DbError(ErrorCode::Unavailable,
                      QStringLiteral("the local cache's log %1 could not be flushed: %2")
                          .arg(log, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

QCoro::Task<qint64> LocalCache::enqueue(QList<Write> writes)
{
    // Shown at once, stored before its caller hears so: the listeners see the commit before
    // the disk has it (the wait for the disk is most of a commit's time), and the log is
    // flushed before the commit counts as queued.
    return awaitValue(submit<qint64>(
        *m_view->worker(), [records = m_records, writes, log = m_file + "-wal"](EngineWorker &w) {
            Connection &connection = w.store().connection();
            // NORMAL lets this job's commit return before the disk has it. FULL is restored on
            // both the throwing and the normal path, so later jobs on the connection commit with
            // FULL again.
            connection.execute("PRAGMA synchronous = NORMAL");
            qint64 seq = 0;
            try {
                seq = records->enqueue(w.store(), writes);
            } catch (...) {
                connection.execute("PRAGMA synchronous = FULL");
                throw;
            }
            connection.execute("PRAGMA synchronous = FULL");
            // Listeners are refreshed before the flush. If the flush throws, the caller gets an
            // error for a write the listeners have already seen.
            w.listeners().refresh(w.store());
            flushLog(log);
            return seq;
        }));
}

QCoro::Task<void> LocalCache::storeRemote(RemoteDocuments remote)
{
    return awaitDone(submit<std::monostate>(
        *m_view->worker(), [records = m_records, remote = std::move(remote)](EngineWorker &w) {
            records->storeRemote(w.store(), remote);
            w.listeners().refresh(w.store());
        }));
}

QCoro::Task<std::optional<QueuedCommit>> LocalCache::nextToSend()
{
    return awaitValue(submit<std::optional<QueuedCommit>>(
        *m_view->worker(),
        [records = m_records](EngineWorker &) { return records->takeNextToSend(); }));
}

QCoro::Task<bool> LocalCache::hasQueuedIn(Path collection)
{
    return awaitValue(
        submit<bool>(*m_view->worker(), [records = m_records, collection](EngineWorker &) {
            return records->hasQueuedIn(collection);
        }));
}

QCoro::Task<void> LocalCache::acknowledge(qint64 seq, std::optional<Timestamp> commitTime)
{
    return awaitDone(submit<std::monostate>(
        *m_view->worker(), [records = m_records, seq, commitTime](EngineWorker &w) {
            records->acknowledge(w.store(), seq, commitTime);
            w.listeners().refresh(w.store());
        }));
}

QCoro::Task<void> LocalCache::keepSendGuard(qint64 seq, QByteArray guard)
{
    return awaitDone(submit<std::monostate>(*m_view->worker(),
                                            [records = m_records, seq, guard](EngineWorker &w) {
                                                // Only stores the guard bytes beside commit `seq`;
                                                // no listener refresh follows.
                                                records->keepSendGuard(w.store(), seq, guard);
                                            }));
}

QCoro::Task<void> LocalCache::acknowledgeAsRead(qint64 seq, RemoteDocuments readBack)
{
    return awaitDone(submit<std::monostate>(
        *m_view->worker(),
        [records = m_records, seq, readBack = std::move(readBack)](EngineWorker &w) {
            records->acknowledgeAsRead(w.store(), seq, readBack);
            w.listeners().refresh(w.store());
        }));
}

QCoro::Task<void> LocalCache::refuse(qint64 seq, DbError error, bool keep,
                                     std::optional<RemoteDocuments> readBack)
{
    return awaitDone(submit<std::monostate>(
        *m_view->worker(), [records = m_records, seq, error, keep, readBack](EngineWorker &w) {
            // The refusal and the read-back documents are stored in one job, and the listeners are
            // refreshed once after both.
            records->refuse(w.store(), seq, error, keep);
            if (readBack)
                records->storeRemote(w.store(), *readBack);
            w.listeners().refresh(w.store());
        }));
}

QCoro::Task<bool> LocalCache::isSynced(QByteArray target)
{
    return awaitValue(
        submit<bool>(*m_view->worker(), [records = m_records, target](EngineWorker &w) {
            return records->isSynced(w.store(), target);
        }));
}

QCoro::Task<std::optional<ResumePoint>>
LocalCache::resumePoint(QByteArray target, std::optional<Path> collection, Path document)
{
    return awaitValue(submit<std::optional<ResumePoint>>(
        *m_view->worker(), [records = m_records, target, collection, document](EngineWorker &w) {
            return records->resumePoint(w.store(), target, collection, document);
        }));
}

QCoro::Task<QList<RefusedCommit>> LocalCache::refusedCommits()
{
    return awaitValue(
        submit<QList<RefusedCommit>>(*m_view->worker(), [records = m_records](EngineWorker &w) {
            return records->refused(w.store());
        }));
}

} // namespace zelvanor::docdb::firestore
