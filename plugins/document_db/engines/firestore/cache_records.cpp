/*
 * Turns an SQLite document store into a local cache of the hosted service, with a queue of commits
 * waiting to be sent. prepare() must run first: it claims the file for one owner, creates the
 * tables and loads the unrefused queue into memory. enqueue() shows the queued writes at once. It
 * also records a base for each path, which is the service's version of that path before any queued
 * writes. storeRemote() stores what the service sends. For paths with queued writes it updates the
 * base and shows the base with the queue replayed over it. acknowledge, acknowledgeAsRead and
 * refuse settle one queued commit and recompute the documents it touched.
 */
#include "plugins/document_db/engines/firestore/cache_records.h"

#include "plugins/document_db/engines/firestore/queued_writes.h"
#include "plugins/document_db/engines/sqlite/document_transforms.h"
#include "plugins/document_db/engines/sqlite/value_codec.h"

#include <QHash>
#include <QSet>

#include <chrono>

namespace zelvanor::docdb::firestore {

using sqlite::Connection;
using sqlite::DocumentStore;
using sqlite::Statement;

namespace {

// The zelvanor_meta key that records which owner this file caches for.
const char *const kOwnerKey = "firestore_cache_owner";

// Lists each document path once, in the order it is first written, comparing paths by their string
// form.
QList<Path> touchedBy(const QList<Write> &writes)
{
    QList<Path> paths;
    QSet<QString> seen;
    for (const Write &write : writes) {
        if (!seen.contains(write.document.toString())) {
            seen.insert(write.document.toString());
            paths.append(write.document);
        }
    }
    return paths;
}

// The stored document's data, or nothing when it does not exist. The update time is reported
// either way when asked for.
std::optional<Map> visible(DocumentStore &store, const Path &path, Timestamp *updateTime = nullptr)
{
    DocumentSnapshot current = store.get(path);
    if (updateTime)
        *updateTime = current.updateTime;
    return current.exists ? std::optional<Map>(std::move(current.data)) : std::nullopt;
}

} // namespace

DocumentStore::PutDocument CacheRecords::shownAs(DocumentStore &store, const Path &path,
                                                 std::optional<Map> data) const
{
    // When the new content matches what is stored (both missing, or equal maps), the stored update
    // time is kept and the same flag is passed on. Any real change is stamped with the current
    // wall-clock time.
    const DocumentSnapshot current = store.get(path);
    const bool same = current.exists == data.has_value() && (!data || current.data == *data);
    return {path, std::move(data), same ? current.updateTime : wallClockNow(), same};
}

Timestamp wallClockNow()
{
    const qint64 nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // Splits nanoseconds since the epoch. For example, 1500000000123 ns becomes 1500 seconds and
    // 123 nanoseconds.
    return Timestamp{nanos / 1000000000, qint32(nanos % 1000000000)};
}

std::optional<Map> estimate(const QList<Write> &writes, const Path &path, std::optional<Map> data,
                            const std::optional<Timestamp> &commitTime)
{
    for (const Write &write : writes) {
        // An Update on a missing document is skipped instead of failing, so the estimate leaves
        // the document missing. Writes to other paths are ignored. The writes for this path are
        // applied in the order given.
        if (write.document != path || (write.type == Write::Type::Update && !data))
            continue;
        data = sqlite::applyWrite(write, data, commitTime);
    }
    return data;
}

void CacheRecords::prepare(DocumentStore &store, const QString &owner)
{
    Connection &connection = store.connection();
    // The owner check and the table creation share one write transaction, so a refused file gets
    // neither the mark nor the tables.
    sqlite::Transaction transaction(connection, sqlite::Transaction::Kind::Write);
    QString marked;
    {
        Statement select(connection, "SELECT value FROM zelvanor_meta WHERE key = ?1");
        select.bind(1, QString::fromLatin1(kOwnerKey));
        if (select.step())
            marked = select.columnText(0);
    }
    if (marked.isEmpty()) {
        // Only a file that holds no documents yet becomes a cache: never someone's database.
        if (connection.integerPragma(
                "SELECT count(*) FROM (SELECT 1 FROM docdb_documents LIMIT 1)") > 0)
            throw DbError(
                ErrorCode::FailedPrecondition,
                QStringLiteral("it holds documents but is no local cache of this program"));
        Statement mark(connection, "INSERT INTO zelvanor_meta (key, value) VALUES (?1, ?2)");
        mark.bind(1, QString::fromLatin1(kOwnerKey)).bind(2, owner).run();
    } else if (marked != owner) {
        throw DbError(
            ErrorCode::FailedPrecondition,
            QStringLiteral("it is the cache of another project or user (%1)").arg(marked));
    }
    connection.execute("CREATE TABLE IF NOT EXISTS firestore_queue ("
                       " seq INTEGER PRIMARY KEY AUTOINCREMENT, writes BLOB NOT NULL,"
                       " refused_code TEXT, refused_message TEXT, send_guard BLOB)");
    connection.execute("CREATE TABLE IF NOT EXISTS firestore_targets (target BLOB PRIMARY KEY)");
    connection.execute("CREATE TABLE IF NOT EXISTS firestore_resume_tokens ("
                       " target BLOB PRIMARY KEY, token BLOB NOT NULL)");
    connection.execute("CREATE TABLE IF NOT EXISTS firestore_bases ("
                       " path TEXT PRIMARY KEY, present INTEGER NOT NULL, data BLOB NOT NULL,"
                       " update_seconds INTEGER NOT NULL, update_nanos INTEGER NOT NULL)");
    transaction.commit();
    // The in-memory queue is rebuilt from the file. Refused commits stay in the table, where
    // refused() lists them, but they are not loaded for sending.
    m_queued.clear();
    m_sendGuards.clear();
    Statement select(connection, "SELECT seq, writes, send_guard FROM firestore_queue "
                                 "WHERE refused_code IS NULL ORDER BY seq");
    while (select.step()) {
        const qint64 seq = select.columnInteger(0);
        m_queued.emplace(seq, decodeQueuedWrites(select.columnBlobView(1)));
        const QByteArray guard = select.columnBlobView(2);
        // An empty guard column means no send guard was kept for that commit.
        if (!guard.isEmpty())
            m_sendGuards.emplace(seq, QByteArray(guard.constData(), guard.size()));
    }
    // Anything enqueued later gets a higher seq from AUTOINCREMENT. So takeNextToSend can tell
    // commits loaded from the file (seq at or below this value) from those queued in this run.
    m_loadedUpTo = m_queued.empty() ? 0 : m_queued.rbegin()->first;
}

std::optional<CacheRecords::Base> CacheRecords::base(Connection &connection, const Path &path) const
{
    Statement select(connection, "SELECT present, data, update_seconds, update_nanos "
                                 "FROM firestore_bases WHERE path = ?1");
    select.bind(1, path.toString());
    if (!select.step())
        return std::nullopt;
    Base base;
    // A base whose present column is 0 stands for a document the service did not hold; its data
    // stays empty.
    if (select.columnInteger(0) != 0)
        base.data = sqlite::decodeDocument(select.columnBlobView(1));
    base.updateTime = Timestamp{select.columnInteger(2), qint32(select.columnInteger(3))};
    return base;
}

void CacheRecords::saveBase(Connection &connection, const Path &path, const Base &base) const
{
    Statement upsert(connection, "INSERT OR REPLACE INTO firestore_bases "
                                 "(path, present, data, update_seconds, update_nanos) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)");
    upsert.bind(1, path.toString()).bind(2, qint64(base.data ? 1 : 0));
    // The data column is NOT NULL, so an absent document is stored as an empty blob, and present =
    // 0 tells it apart.
    upsert.bindBlob(3, base.data ? sqlite::encodeDocument(*base.data) : QByteArray(""));
    upsert.bind(4, base.updateTime.seconds).bind(5, qint64(base.updateTime.nanos)).run();
}

void CacheRecords::dropBase(Connection &connection, const Path &path) const
{
    Statement remove(connection, "DELETE FROM firestore_bases WHERE path = ?1");
    remove.bind(1, path.toString()).run();
}

// A linear scan over every queued write. The first match ends it.
bool CacheRecords::queuedTouches(const Path &path) const
{
    for (const auto &[seq, writes] : m_queued) {
        for (const Write &write : writes) {
            if (write.document == path)
                return true;
        }
    }
    return false;
}

bool CacheRecords::hasQueuedIn(const Path &collection) const
{
    for (const auto &[seq, writes] : m_queued) {
        for (const Write &write : writes) {
            if (write.document.parent() == collection)
                return true;
        }
    }
    return false;
}

std::optional<Map> CacheRecords::replay(std::optional<Map> data, const Path &path) const
{
    for (const auto &[seq, writes] : m_queued)
        data = estimate(writes, path, std::move(data), std::nullopt);
    return data;
}

std::optional<QueuedCommit> CacheRecords::takeNextToSend()
{
    // Only reads the queue: the oldest commit stays queued until it is settled. It becomes
    // m_sending, so sendingTouches() can tell which paths it covers.
    if (m_queued.empty())
        return std::nullopt;
    m_sending = m_queued.begin()->first;
    const auto guard = m_sendGuards.find(m_sending);
    return QueuedCommit{m_sending, m_queued.begin()->second, m_sending <= m_loadedUpTo,
                        guard == m_sendGuards.end() ? QByteArray() : guard->second};
}

void CacheRecords::keepSendGuard(DocumentStore &store, qint64 seq, const QByteArray &guard)
{
    Statement update(store.connection(),
                     "UPDATE firestore_queue SET send_guard = ?2 WHERE seq = ?1");
    // The guard is written to the queue row as well as to memory, so prepare() can load it again
    // in a later run.
    update.bind(1, seq).bindBlob(2, guard).run();
    m_sendGuards[seq] = guard;
}

bool CacheRecords::sendingTouches(const Path &path) const
{
    const auto it = m_queued.find(m_sending);
    // Once the commit being sent has been settled it is no longer in m_queued, so this answers
    // false.
    if (it == m_queued.end())
        return false;
    for (const Write &write : it->second) {
        if (write.document == path)
            return true;
    }
    return false;
}

qint64 CacheRecords::enqueue(DocumentStore &store, const QList<Write> &writes)
{
    const Timestamp now = wallClockNow();
    QList<DocumentStore::PutDocument> documents;
    QList<std::pair<Path, Base>> newBases;
    Connection &connection = store.connection();
    for (const Path &path : touchedBy(writes)) {
        Timestamp updateTime;
        std::optional<Map> current = visible(store, path, &updateTime);
        // A base is saved only for a path that no earlier queued commit touches. Otherwise the
        // existing base is still the service's version, and the shown document already includes
        // those earlier writes.
        if (!queuedTouches(path))
            newBases.append({path, Base{current, updateTime}});
        // The shown document is the current shown version with this commit's writes applied,
        // stamped with one shared wall-clock time.
        documents.append({path, estimate(writes, path, std::move(current), std::nullopt), now});
    }
    qint64 seq = 0;
    // The queue row, the new bases and the shown documents land in one store.put. The seq is the
    // rowid of the inserted queue row, and it reaches memory only after that put succeeds.
    store.put(documents, [&](Connection &) {
        for (const auto &[path, base] : newBases)
            saveBase(connection, path, base);
        Statement insert(connection, "INSERT INTO firestore_queue (writes) VALUES (?1)");
        insert.bindBlob(1, encodeQueuedWrites(writes)).run();
        seq = sqlite3_last_insert_rowid(connection.handle());
    });
    m_queued.emplace(seq, writes);
    return seq;
}

void CacheRecords::storeRemote(DocumentStore &store, const RemoteDocuments &remote)
{
    Connection &connection = store.connection();
    QList<DocumentStore::PutDocument> documents;
    QList<std::pair<Path, Base>> bases;
    QSet<QString> seen;
    for (const DocumentSnapshot &document : remote.documents) {
        seen.insert(document.path.toString());
        const std::optional<Map> data =
            document.exists ? std::optional<Map>(document.data) : std::nullopt;
        if (queuedTouches(document.path)) {
            const std::optional<Base> known = base(connection, document.path);
            // A version older than the known base is stale and is skipped. A deletion is never
            // skipped this way, because the check needs the remote document to exist. For example,
            // a base at 10 s ignores a remote version at 9 s.
            if (known && document.exists && document.updateTime < known->updateTime)
                continue;
            // The base follows the service even when the shown document is left alone, so settle()
            // later starts from the newest service version.
            bases.append({document.path, Base{data, document.updateTime}});
            // Whether this version holds the commit on its way only its answer can tell.
            if (!sendingTouches(document.path))
                documents.append(shownAs(store, document.path, replay(data, document.path)));
            continue;
        }
        const DocumentSnapshot current = store.get(document.path);
        const bool same =
            current.exists == document.exists && (!current.exists || current.data == document.data);
        if (same && current.updateTime == document.updateTime)
            continue; // the cache has it already
        // The service's answers can come late: a version older than the cached one is stale.
        if (document.exists && current.exists && document.updateTime < current.updateTime)
            continue;
        // A change in update time alone still stores the remote time, with the same flag set.
        documents.append({document.path, data, document.updateTime, same});
    }
    if (remote.wholeResult) {
        // Every cached match of the query is checked, not only the first limit of them. Matches
        // missing from the service's whole result are deleted, unless a queued commit touches
        // them.
        QuerySpec all = *remote.wholeResult;
        all.limit.reset();
        for (const DocumentSnapshot &cached : store.query(all)) {
            if (!seen.contains(cached.path.toString()) && !queuedTouches(cached.path))
                documents.append({cached.path, std::nullopt, Timestamp{}});
        }
    }
    // With nothing to store, no transaction is opened.
    if (documents.isEmpty() && bases.isEmpty() && remote.syncedTarget.isEmpty() &&
        remote.tokenTarget.isEmpty())
        return;
    store.put(documents, [&](Connection &) {
        for (const auto &[path, base] : bases)
            saveBase(connection, path, base);
        // Marking the target as synced happens in the same put as its documents.
        if (!remote.syncedTarget.isEmpty()) {
            Statement mark(connection,
                           "INSERT OR IGNORE INTO firestore_targets (target) VALUES (?1)");
            mark.bindBlob(1, remote.syncedTarget).run();
        }
        // With the documents it stands for: a token is never ahead of what the cache holds.
        if (!remote.tokenTarget.isEmpty()) {
            Statement keep(connection, "INSERT OR REPLACE INTO firestore_resume_tokens "
                                       "(target, token) VALUES (?1, ?2)");
            keep.bindBlob(1, remote.tokenTarget)
                .bindBlob(
                    2, QByteArray(remote.resumeToken.data(), qsizetype(remote.resumeToken.size())))
                .run();
        }
    });
}

void CacheRecords::settle(DocumentStore &store, qint64 seq,
                          const std::function<void(Connection &)> &record,
                          const std::optional<std::optional<Timestamp>> &foldAt)
{
    const auto it = m_queued.find(seq);
    if (it == m_queued.end())
        return;
    // The commit leaves memory before the recomputation, so queuedTouches() and replay() below see
    // only the commits still queued.
    const QList<Write> writes = it->second;
    m_queued.erase(it);
    m_sendGuards.erase(seq);
    Connection &connection = store.connection();
    QList<DocumentStore::PutDocument> documents;
    QList<std::pair<Path, std::optional<Base>>> bases; // none: dropped
    for (const Path &path : touchedBy(writes)) {
        std::optional<Base> stored = base(connection, path);
        if (!stored)
            continue; // not changed by the queue here: left as the service sent it
        Base known = std::move(*stored);
        // A service's document at or after the commit already holds its writes.
        if (foldAt && (!*foldAt || known.updateTime < **foldAt)) {
            known.data = estimate(writes, path, std::move(known.data), *foldAt);
            if (*foldAt)
                known.updateTime = **foldAt;
        }
        const bool stillQueued = queuedTouches(path);
        // The base is kept while another queued commit touches the path; otherwise it is dropped.
        // Then the shown document takes the base's update time instead of a local stamp.
        bases.append({path, stillQueued ? std::optional<Base>(known) : std::nullopt});
        DocumentStore::PutDocument shown = shownAs(store, path, replay(known.data, path));
        if (!stillQueued)
            shown.updateTime = known.updateTime;
        documents.append(std::move(shown));
    }
    try {
        // record() runs inside the same put, so removing or marking the queue row lands together
        // with the recomputed documents and bases.
        store.put(documents, [&](Connection &) {
            record(connection);
            for (const auto &[path, kept] : bases) {
                if (kept)
                    saveBase(connection, path, *kept);
                else
                    dropBase(connection, path);
            }
        });
    } catch (...) {
        // The commit goes back into the queue so a later attempt can settle it. The shown
        // documents and bases are still as they were.
        m_queued.emplace(seq, writes); // nothing of it was written: still queued
        throw;
    }
}

void CacheRecords::acknowledge(DocumentStore &store, qint64 seq,
                               const std::optional<Timestamp> &commitTime)
{
    // The commit time, when known, decides which bases take the writes. When it is absent, every
    // base of the commit's paths takes them.
    settle(
        store, seq,
        [seq](Connection &connection) {
            Statement remove(connection, "DELETE FROM firestore_queue WHERE seq = ?1");
            remove.bind(1, seq).run();
        },
        std::optional<std::optional<Timestamp>>(commitTime));
}

void CacheRecords::acknowledgeAsRead(DocumentStore &store, qint64 seq,
                                     const RemoteDocuments &readBack)
{
    // The read-back is stored while the commit is still queued, so its paths get new bases without
    // being shown yet, because sendingTouches() holds for them. settle() then recomputes them
    // without folding, since the service's version already holds the commit.
    storeRemote(store, readBack);
    settle(
        store, seq,
        [seq](Connection &connection) {
            Statement remove(connection, "DELETE FROM firestore_queue WHERE seq = ?1");
            remove.bind(1, seq).run();
        },
        std::nullopt);
}

void CacheRecords::refuse(DocumentStore &store, qint64 seq, const DbError &error, bool keep)
{
    // Nothing is folded, so the refused writes vanish from the shown documents, which fall back to
    // the base plus the rest of the queue. With keep, the row stays, marked, for refused();
    // prepare() does not load it again.
    settle(
        store, seq,
        [seq, keep, error](Connection &connection) {
            if (!keep) {
                Statement remove(connection, "DELETE FROM firestore_queue WHERE seq = ?1");
                remove.bind(1, seq).run();
                return;
            }
            Statement mark(connection, "UPDATE firestore_queue SET refused_code = ?2, "
                                       "refused_message = ?3 WHERE seq = ?1");
            mark.bind(1, seq).bind(2, errorCodeName(error.code())).bind(3, error.message()).run();
        },
        std::nullopt);
}

bool CacheRecords::isSynced(DocumentStore &store, const QByteArray &target) const
{
    Statement select(store.connection(), "SELECT 1 FROM firestore_targets WHERE target = ?1");
    select.bindBlob(1, target);
    // True only for a target that storeRemote() recorded as synced.
    return select.step();
}

std::optional<ResumePoint> CacheRecords::resumePoint(DocumentStore &store, const QByteArray &target,
                                                     const std::optional<Path> &collection,
                                                     const Path &document) const
{
    Connection &connection = store.connection();
    Statement select(connection, "SELECT token FROM firestore_resume_tokens WHERE target = ?1");
    select.bindBlob(1, target);
    if (!select.step())
        return std::nullopt;
    const QByteArray token = select.columnBlobView(0);
    ResumePoint point{std::string(token.constData(), size_t(token.size())), {}};
    select.reset();
    // A missing or empty token gives no resume point.
    if (point.resumeToken.empty())
        return std::nullopt;
    for (const auto &[seq, writes] : m_queued) {
        for (const Write &write : writes) {
            const Path &path = write.document;
            // For a collection target, every queued path inside that collection counts; for a
            // document target, only that document.
            if (collection ? path.parent() != *collection : path != document)
                continue;
            const QString key = path.toString();
            if (point.queuedAsTheServiceHeld.contains(key))
                continue;
            std::optional<DocumentSnapshot> held;
            // The service's version is taken from the base. It is none when no base is stored or
            // the base records the document as absent.
            if (std::optional<Base> known = base(connection, path); known && known->data)
                held = DocumentSnapshot{path, true, std::move(*known->data), known->updateTime};
            point.queuedAsTheServiceHeld.insert(key, std::move(held));
        }
    }
    return point;
}

QList<DocumentSnapshot> documentsAtResume(const QList<DocumentSnapshot> &shown,
                                          const ResumePoint &point)
{
    // Swaps each queued path's shown version for what the service held, and drops paths the
    // service did not hold. For example, shown {a, b} with queued {b: b0, c: none} gives {a, b0}.
    const auto &queued = point.queuedAsTheServiceHeld;
    if (queued.isEmpty())
        return shown;
    QList<DocumentSnapshot> documents;
    documents.reserve(shown.size());
    for (const DocumentSnapshot &document : shown) {
        if (!queued.contains(document.path.toString()))
            documents.append(document);
    }
    for (auto it = queued.cbegin(); it != queued.cend(); ++it) {
        if (it.value())
            documents.append(*it.value());
    }
    return documents;
}

QList<RefusedCommit> CacheRecords::refused(DocumentStore &store) const
{
    QList<RefusedCommit> out;
    // Lists refused commits oldest first, with the error code name and message they were refused
    // with.
    Statement select(store.connection(),
                     "SELECT seq, writes, refused_code, refused_message FROM firestore_queue "
                     "WHERE refused_code IS NOT NULL ORDER BY seq");
    while (select.step())
        out.append({select.columnInteger(0), decodeQueuedWrites(select.columnBlobView(1)),
                    select.columnText(2), select.columnText(3)});
    return out;
}

} // namespace zelvanor::docdb::firestore
