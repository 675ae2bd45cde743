/*
 * Keeps documents in an SQLite file shared with other processes: a table of encoded documents
 * keyed by parent path and id, and a change log whose sequence numbers tell readers which
 * documents changed. open claims the file, refusing another application's file or a newer schema,
 * creates the schema under a write lock, prepares the statements and starts reading the log at its
 * current end. Reads go through the DocumentCache, decoding only rows whose bytes or update time
 * differ from what is kept. Writes run in one write transaction that stores, logs and prunes the
 * log, and only after it commits is memory told what was written. takeChanges and othersCommitted
 * let callers notice commits.
 */
#include "plugins/document_db/engines/sqlite/document_store.h"

#include "plugins/document_db/engines/sqlite/document_transforms.h"
#include "plugins/document_db/engines/sqlite/query_evaluation.h"
#include "plugins/document_db/engines/sqlite/value_codec.h"
#include "plugins/document_db/error.h"
#include "plugins/shared_file/shared_file.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <vector>

namespace zelvanor::docdb::sqlite {

namespace {

// The log keeps about this many latest rows; a reader further behind is told that everything may
// have changed.
constexpr qint64 kKeptChanges = 5000;

[[noreturn]] void refuse(const QString &file, const QString &why)
{
    throw DbError(ErrorCode::FailedPrecondition,
                  QStringLiteral("cannot use %1 as the database: %2").arg(file, why));
}

// A first look, without the engine's connection: a failure here is looked at again under the
// write lock before the schema is touched.
qint64 schemaVersionIn(sqlite3 *db)
{
    // With no meta table or no version row, prepare or step fails and the version reads as 0;
    // finalizing a null statement does nothing.
    sqlite3_stmt *statement = nullptr;
    qint64 version = 0;
    if (sqlite3_prepare_v2(db, "SELECT value FROM zelvanor_meta WHERE key = 'docdb_schema'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

} // namespace

struct DocumentStore::Statements
{
    // Built only after the schema exists, since preparing a statement needs its tables; ?1 to ?5
    // are bound by number.
    explicit Statements(Connection &c)
        : selectDocument(c, "SELECT data, update_seconds, update_nanos FROM docdb_documents "
                            "WHERE parent = ?1 AND id = ?2"),
          selectCollection(c, "SELECT id, data, update_seconds, update_nanos FROM docdb_documents "
                              "WHERE parent = ?1 ORDER BY id"),
          countCollection(c, "SELECT count(*) FROM docdb_documents WHERE parent = ?1"),
          // An update in place: REPLACE would delete and insert the row, rebalancing pages
          // and writing several more of them to the log on every commit.
          upsert(c,
                 "INSERT INTO docdb_documents "
                 "(parent, id, data, update_seconds, update_nanos) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT (parent, id) DO UPDATE SET data = excluded.data, "
                 "update_seconds = excluded.update_seconds, update_nanos = excluded.update_nanos"),
          remove(c, "DELETE FROM docdb_documents WHERE parent = ?1 AND id = ?2"),
          logChange(c, "INSERT INTO docdb_changes (parent, id) VALUES (?1, ?2)"),
          changesSince(c, "SELECT seq, parent, id FROM docdb_changes WHERE seq > ?1 ORDER BY seq"),
          // Two sub-queries: min and max together in one would scan the whole log.
          seqRange(c, "SELECT coalesce((SELECT min(seq) FROM docdb_changes), 0),"
                      " coalesce((SELECT max(seq) FROM docdb_changes), 0)"),
          prune(c, "DELETE FROM docdb_changes WHERE seq <= ?1"),
          dataVersion(c, "PRAGMA data_version")
    {
    }
    Statement selectDocument;
    Statement selectCollection;
    Statement countCollection;
    Statement upsert;
    Statement remove;
    Statement logChange;
    Statement changesSince;
    Statement seqRange;
    Statement prune;
    Statement dataVersion;
};

// Touches no file: open must run before any other call.
DocumentStore::DocumentStore(QString file, qsizetype cacheCapacity)
    : m_file(std::move(file)), m_cache(cacheCapacity)
{
}

DocumentStore::~DocumentStore()
{
    // The prepared statements belong to the connection and must be finalized before it closes.
    m_statements.reset();
    m_connection.close();
}

void DocumentStore::open()
{
    try {
        m_connection.adopt(sharedfile::openSharedFile(m_file, [this](sqlite3 *db) {
            // Reading in the opening's snapshot, before anything is written to the file.
            if (schemaVersionIn(db) > kSchemaVersion)
                refuse(m_file, QStringLiteral("it was written by a newer version of the program"));
        }));
    } catch (const sharedfile::SharedFileError &error) {
        // A refused file is the caller's to deal with; any other failure to open is reported as
        // unavailable.
        throw DbError(error.kind() == sharedfile::SharedFileError::Kind::Refused
                          ? ErrorCode::FailedPrecondition
                          : ErrorCode::Unavailable,
                      error.message());
    }
    // The order matters: statements need the tables, skipChanges needs the log, and the data
    // version read last is the baseline othersCommitted compares with.
    createSchema();
    m_statements = std::make_unique<Statements>(m_connection);
    skipChanges();
    m_dataVersion = dataVersion();
}

void DocumentStore::refuseForeignFile()
{
    // Reads only: nothing is written until the file is known to be ours (or empty) and of a
    // schema this program knows.
    // One statement, so both come from the same state of a file another engine may be setting up.
    Statement mark(m_connection, "SELECT (SELECT application_id FROM pragma_application_id), "
                                 "(SELECT count(*) FROM sqlite_master)");
    mark.step();
    const qint64 applicationId = mark.columnInteger(0);
    const qint64 tables = mark.columnInteger(1);
    // Accepted are our own id, or no id on a file with no tables at all; an id of 0 on a file with
    // two tables is someone else's plain SQLite file.
    if (applicationId != kApplicationId && (applicationId != 0 || tables != 0))
        refuse(m_file, QStringLiteral("it belongs to another application"));
    if (storedSchemaVersion() > kSchemaVersion)
        refuse(m_file, QStringLiteral("it was written by a newer version of the program"));
}

qint64 DocumentStore::storedSchemaVersion()
{
    // Checked first, because selecting from a missing table would fail instead of giving 0.
    if (m_connection.integerPragma("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                   "AND name = 'zelvanor_meta'") == 0)
        return 0;
    return m_connection.integerPragma("SELECT value FROM zelvanor_meta WHERE key = 'docdb_schema'");
}

void DocumentStore::createSchema()
{
    // Under the write lock two processes opening one new file cannot both create tables: the
    // second sees the version the first committed.
    Transaction transaction(m_connection, Transaction::Kind::Write);
    refuseForeignFile(); // another process may have claimed the file meanwhile
    if (m_connection.integerPragma("PRAGMA application_id") == 0)
        m_connection.execute("PRAGMA application_id = 1514952270");
    m_connection.execute("CREATE TABLE IF NOT EXISTS zelvanor_meta (key TEXT PRIMARY KEY, value)");
    const qint64 version = storedSchemaVersion();
    // Version 0 means a new file: both tables and the version row are written in the same
    // transaction.
    if (version == 0) {
        // WITHOUT ROWID stores rows clustered by (parent, id), so a collection is one range read
        // in id order.
        m_connection.execute("CREATE TABLE docdb_documents ("
                             " parent TEXT NOT NULL, id TEXT NOT NULL, data BLOB NOT NULL,"
                             " update_seconds INTEGER NOT NULL, update_nanos INTEGER NOT NULL,"
                             " PRIMARY KEY (parent, id)) WITHOUT ROWID");
        // seq is an INTEGER PRIMARY KEY, an alias of the row id, which storeAndLog relies on to
        // learn the last seq.
        m_connection.execute("CREATE TABLE docdb_changes ("
                             " seq INTEGER PRIMARY KEY, parent TEXT NOT NULL, id TEXT NOT NULL)");
        Statement insert(m_connection,
                         "INSERT INTO zelvanor_meta (key, value) VALUES ('docdb_schema', ?1)");
        insert.bind(1, kSchemaVersion).run();
    }
    transaction.commit();
}

std::optional<DocumentSnapshot> DocumentStore::read(const Path &document)
{
    const QString parent = document.parent().toString();
    const QString id = document.lastSegment();
    StatementUse select(m_statements->selectDocument);
    select->bind(1, parent).bind(2, id);
    // A row gone from the file must not be answered from memory later.
    if (!select->step()) {
        m_cache.forget(parent, id.toUtf8());
        return std::nullopt;
    }
    const Timestamp updateTime{select->columnInteger(1), qint32(select->columnInteger(2))};
    const QByteArray bytes = select->columnBlobView(0);
    const QByteArray utf8Id = id.toUtf8();
    // The copy shares the cached data instead of decoding again.
    if (const DocumentSnapshot *cached = m_cache.find(parent, utf8Id, bytes, updateTime))
        return *cached;
    Map data;
    try {
        data = decodeDocument(bytes);
    } catch (const DamagedBytes &) {
        throwDamagedDocument(document.toString());
    }
    DocumentSnapshot snapshot{document, true, std::move(data), updateTime};
    // The cache gets a QByteArray that owns its bytes, since the statement's are reused by its
    // next step.
    m_cache.keepDecoded(parent, {utf8Id, QByteArray(bytes.constData(), bytes.size()), updateTime},
                        snapshot);
    return snapshot;
}

DocumentSnapshot DocumentStore::get(const Path &document)
{
    if (!document.isDocument())
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("\"%1\" is not a document path").arg(document.toString()));
    if (auto snapshot = read(document))
        return std::move(*snapshot);
    // A missing document is still answered: marked as not existing, with empty data and time.
    return DocumentSnapshot{document, false, {}, {}};
}

namespace {

// The filters and ordered fields a stored document must pass, read straight from its bytes.
struct FieldTests
{
    // Names are turned into UTF-8 once, for decodeField to look up in raw bytes.
    explicit FieldTests(const QuerySpec &query, bool withOrderedFields = true)
    {
        for (const FieldFilter &filter : query.filters)
            filters.append({filter.field.toUtf8(), filter.value});
        if (withOrderedFields) {
            for (const OrderBy &order : query.orderBy)
                ordered.append(order.field.toUtf8());
        }
    }
    // `parent` and `id` name the document in the error when its bytes are damaged.
    bool pass(QByteArrayView bytes, const QString &parent, QByteArrayView id) const
    {
        try {
            return passStored(bytes);
        } catch (const DamagedBytes &) {
            // Damaged bytes are reported as the document's path, e.g. "users/ab", not as a bare
            // decoding error.
            throwDamagedDocument(parent + QLatin1Char('/') + QString::fromUtf8(id));
        }
    }
    bool passStored(QByteArrayView bytes) const
    {
        for (const auto &[name, value] : filters) {
            const std::optional<Value> stored = decodeField(bytes, name);
            // Filters are equalities: a missing field or a value comparing unequal fails the row.
            if (!stored || Value::compare(*stored, value) != 0)
                return false;
        }
        for (const QByteArray &name : ordered) {
            // Ordered fields need only be present: ordering by a field leaves out documents
            // without it.
            if (!decodeField(bytes, name))
                return false;
        }
        return true;
    }
    // With no tests, count can use count(*) and read no bytes.
    bool empty() const { return filters.isEmpty() && ordered.isEmpty(); }

    QList<std::pair<QByteArray, Value>> filters;
    QList<QByteArray> ordered;
};

} // namespace

QList<DocumentSnapshot> DocumentStore::query(const QuerySpec &query)
{
    validateQuery(query);
    return queryFromMemory(query);
}

QList<DocumentSnapshot> DocumentStore::queryFile(const QuerySpec &query)
{
    // Ordered fields are checked once decoded, by the sort: most documents have them.
    const FieldTests tests(query, false);
    const QString parent = query.collection.toString();
    QList<DocumentSnapshot> documents;
    // Rows not decoded before are decoded meanwhile, while the next ones are read.
    DecodePipeline missing(query.collection);
    std::vector<qsizetype> missingAt; // each one's place among the documents
    // Rows come in the order SQLite compares their UTF-8 ids, which is the order of the ids as
    // texts unless one holds a character beyond U+FFFF (four UTF-8 bytes).
    bool rowsInIdOrder = true;
    {
        StatementUse select(m_statements->selectCollection);
        select->bind(1, parent);
        while (select->step()) {
            const QByteArray data = select->columnBlobView(1);
            const QByteArrayView id = select->columnTextView(0);
            if (!tests.pass(data, parent, id))
                continue;
            // A byte of 0xF0 or above starts a four-byte UTF-8 character; one such id anywhere
            // makes the result be sorted.
            rowsInIdOrder = rowsInIdOrder && std::none_of(id.cbegin(), id.cend(),
                                                          [](char c) { return quint8(c) >= 0xF0; });
            const Timestamp updateTime{select->columnInteger(2), qint32(select->columnInteger(3))};
            if (const DocumentSnapshot *cached = m_cache.find(parent, id, data, updateTime)) {
                documents.append(*cached);
                continue;
            }
            // A default snapshot holds the row's place until its decoded document arrives.
            missingAt.push_back(documents.size());
            documents.append(DocumentSnapshot{});
            // Owning copies: the statement's views change at the next step.
            missing.add({id.toByteArray(), QByteArray(data.constData(), data.size()), updateTime});
        }
    }
    if (!missingAt.empty()) {
        QList<DocumentSnapshot> decoded = m_cache.keep(query.collection, missing.finish());
        // Equal sizes mean no row was cached, so the decoded list already is the result.
        // Otherwise, with rows 0 and 2 missing and row 1 cached, missingAt is {0, 2} and the two
        // decoded documents fill those places.
        if (decoded.size() == documents.size()) {
            documents = std::move(decoded);
        } else {
            for (size_t i = 0; i < missingAt.size(); ++i)
                documents[missingAt[i]] = std::move(decoded[qsizetype(i)]);
        }
    }
    // Unordered and unlimited, rows in id order are the result as they are.
    if (!query.orderBy.isEmpty() || query.limit || !rowsInIdOrder)
        sortAndLimit(query, documents, rowsInIdOrder);
    return documents;
}

namespace {

// The query's ordered fields of a stored document, read from its bytes; none when it lacks one.
std::optional<Map> orderedFields(const QuerySpec &query, QByteArrayView bytes,
                                 const QString &parent, QByteArrayView id)
{
    Map keys;
    try {
        for (const OrderBy &order : query.orderBy) {
            std::optional<Value> key = decodeField(bytes, order.field.toUtf8());
            // A document lacking any ordered field gets no keys and is left out.
            if (!key)
                return std::nullopt;
            keys.insert(order.field, std::move(*key));
        }
    } catch (const DamagedBytes &) {
        throwDamagedDocument(parent + QLatin1Char('/') + QString::fromUtf8(id));
    }
    return keys;
}

} // namespace

// Needs query.limit set, as it is read unchecked below.
QList<DocumentSnapshot> DocumentStore::queryFewFromFile(const QuerySpec &query)
{
    const FieldTests tests(query, false);
    const QString parent = query.collection.toString();
    // Each passing row with its ordered fields alone, enough to put it in result order.
    std::vector<DocumentSnapshot> ordered;
    std::vector<StoredDocument> rows;
    {
        StatementUse select(m_statements->selectCollection);
        select->bind(1, parent);
        // One list reused for every row, with only the last segment, the id, replaced each time.
        QStringList segments = query.collection.segments();
        segments.append(QString());
        while (select->step()) {
            const QByteArrayView data = select->columnBlobView(1);
            const QByteArrayView id = select->columnTextView(0);
            if (!tests.pass(data, parent, id))
                continue;
            std::optional<Map> keys = orderedFields(query, data, parent, id);
            if (!keys)
                continue; // ordering by a field leaves out the documents that lack it
            segments.last() = QString::fromUtf8(id);
            const Timestamp updateTime{select->columnInteger(2), qint32(select->columnInteger(3))};
            // These snapshots carry only the ordered fields, enough for compareInQuery; nothing is
            // fully decoded yet.
            ordered.push_back({Path::fromSegments(segments), true, std::move(*keys), updateTime});
            rows.push_back({id.toByteArray(), data.toByteArray(), updateTime});
        }
    }
    std::vector<size_t> order(ordered.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // With 10000 passing rows and a limit of 10, only the first 10 in order are sorted into place
    // and at most 10 decoded.
    const size_t keep = std::min(order.size(), size_t(*query.limit));
    // The indices are sorted, so ordered and rows stay paired by position.
    std::partial_sort(
        order.begin(), order.begin() + qsizetype(keep), order.end(),
        [&](size_t a, size_t b) { return compareInQuery(query, ordered[a], ordered[b]) < 0; });
    QList<DocumentSnapshot> documents;
    documents.reserve(qsizetype(keep));
    std::vector<StoredDocument> missing;
    std::vector<qsizetype> missingAt;
    for (size_t i = 0; i < keep; ++i) {
        StoredDocument &row = rows[order[i]];
        if (const DocumentSnapshot *cached =
                m_cache.find(parent, row.id, row.bytes, row.updateTime)) {
            documents.append(*cached);
            continue;
        }
        missingAt.push_back(documents.size());
        documents.append(DocumentSnapshot{});
        missing.push_back(std::move(row));
    }
    if (!missing.empty()) {
        // Decoded in the order of missing, so decoded[i] belongs at missingAt[i].
        const QList<DocumentSnapshot> decoded =
            m_cache.decodeAndKeep(query.collection, std::move(missing));
        for (size_t i = 0; i < missingAt.size(); ++i)
            documents[missingAt[i]] = decoded[qsizetype(i)];
    }
    return documents;
}

qint64 DocumentStore::count(const QuerySpec &query)
{
    validateQuery(query);
    if (const std::optional<qint64> counted = countFromMemory(query))
        return *counted;
    // With ordered fields included, a document lacking one is not counted, as a query would leave
    // it out.
    const FieldTests tests(query);
    qint64 count = 0;
    if (tests.empty()) {
        StatementUse select(m_statements->countCollection);
        select->bind(1, query.collection.toString());
        count = select->step() ? select->columnInteger(0) : 0;
    } else {
        StatementUse select(m_statements->selectCollection);
        select->bind(1, query.collection.toString());
        const QString parent = query.collection.toString();
        while (select->step())
            count +=
                tests.pass(select->columnBlobView(1), parent, select->columnTextView(0)) ? 1 : 0;
    }
    // The limit caps the count: 120 matches with a limit of 50 count as 50.
    return query.limit ? std::min(count, *query.limit) : count;
}

Timestamp DocumentStore::nextCommitTime()
{
    const qint64 nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    Timestamp time{nanos / 1000000000, qint32(nanos % 1000000000)};
    // Commit times only go up: a clock at or behind the last commit gives one nanosecond later, so
    // after {10, 999999999} comes {11, 0}.
    if (time <= m_lastCommitTime) {
        time = m_lastCommitTime;
        if (++time.nanos == 1000000000) {
            time.nanos = 0;
            ++time.seconds;
        }
    }
    return time;
}

void DocumentStore::commit(const QList<Write> &writes)
{
    // Checked before the write lock is taken, so bad input never waits for it.
    validateWrites(writes);
    Transaction transaction(m_connection, Transaction::Kind::Write);
    // With the file to itself, memory caught up now stays current through this commit.
    catchUpOrForget();
    try {
        writeAndLog(writes, transaction);
    } catch (...) {
        // Memory no longer knows what the file holds after a failure part-way.
        forgetCompleteness(); // whatever the file holds now, memory no longer knows it
        throw;
    }
}

void DocumentStore::writeAndLog(const QList<Write> &writes, Transaction &transaction)
{
    // Every document of one batch gets the same update time.
    const Timestamp time = nextCommitTime();
    // Later writes of one batch see the earlier ones.
    QHash<QString, std::optional<Map>> pending;
    QList<Path> touched;
    for (const Write &write : writes) {
        const QString key = write.document.toString();
        auto it = pending.find(key);
        if (it == pending.end()) {
            std::optional<Map> current;
            // The stored document is read only for the first write to it, and only when that write
            // needs it; a set then an update of one document reads nothing and the update applies
            // to the set's result.
            if (writeReadsCurrent(write)) {
                if (auto stored = read(write.document))
                    current = std::move(stored->data);
            }
            it = pending.insert(key, std::move(current));
            // Keeps first-seen order, so documents are stored and logged in the order the batch
            // first named them.
            touched.append(write.document);
        }
        it.value() = applyWrite(write, it.value(), time);
    }
    QList<PutDocument> documents;
    documents.reserve(touched.size());
    for (const Path &path : touched)
        documents.append({path, pending.value(path.toString()), time});
    storeAndLog(documents, transaction);
    // max keeps the last commit time from going back, which nextCommitTime relies on.
    m_lastCommitTime = std::max(m_lastCommitTime, time);
}

void DocumentStore::put(const QList<PutDocument> &documents,
                        const std::function<void(Connection &)> &alsoInTransaction)
{
    Transaction transaction(m_connection, Transaction::Kind::Write);
    catchUpOrForget();
    try {
        // Runs in the same transaction, so its statements are committed or lost together with the
        // documents.
        if (alsoInTransaction)
            alsoInTransaction(m_connection);
        storeAndLog(documents, transaction);
    } catch (...) {
        forgetCompleteness();
        throw;
    }
}

void DocumentStore::storeAndLog(const QList<PutDocument> &documents, Transaction &transaction)
{
    QList<WrittenDocument> written;
    written.reserve(documents.size());
    qsizetype logged = 0;
    for (const PutDocument &document : documents) {
        const Path &path = document.path;
        const QString parent = path.parent().toString();
        const Timestamp &time = document.updateTime;
        // bytes stays empty for a deletion; it is filled below only for a stored document.
        written.append({path, std::nullopt, document.data.value_or(Map()), false, time});
        if (document.data) {
            WrittenDocument &stored = written.last();
            const QByteArray &bytes =
                stored.bytes.emplace(encodeDocument(*document.data, &stored.exact));
            StatementUse upsert(m_statements->upsert);
            upsert->bind(1, parent).bind(2, path.lastSegment()).bindBlob(3, bytes);
            upsert->bind(4, time.seconds).bind(5, qint64(time.nanos)).run();
        } else {
            StatementUse remove(m_statements->remove);
            remove->bind(1, parent).bind(2, path.lastSegment()).run();
        }
        // A quiet document is stored but not logged, so takeChanges never reports it.
        if (document.quiet)
            continue;
        StatementUse log(m_statements->logChange);
        log->bind(1, parent).bind(2, path.lastSegment()).run();
        ++logged;
    }
    // seq aliases the row id, so the last insert gives the last logged seq; with nothing logged,
    // the log's current end stands in.
    const qint64 lastSeq =
        logged > 0 ? sqlite3_last_insert_rowid(m_connection.handle()) : loggedRange().last;
    // Pruned by the rows logged, not the commits: a few large batches would otherwise grow
    // the log without bound.
    m_loggedSincePrune += logged;
    if (m_loggedSincePrune >= kKeptChanges) {
        StatementUse prune(m_statements->prune);
        // With 5000 rows logged since the last prune and lastSeq 12000, rows up to seq 7000 are
        // deleted, leaving the latest 5000.
        prune->bind(1, lastSeq - kKeptChanges).run();
        m_loggedSincePrune = 0;
    }
    // Memory is told only after the file committed, so it never holds a write the file lost.
    transaction.commit();
    keepCommitted(written, lastSeq);
}

qint64 DocumentStore::dataVersion()
{
    StatementUse version(m_statements->dataVersion);
    // The number changes when another connection commits to the file; with no row it reads as 0.
    return version->step() ? version->columnInteger(0) : 0;
}

bool DocumentStore::othersCommitted()
{
    const qint64 version = dataVersion();
    // Each change is reported once, since the new value is remembered.
    const bool changed = version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}

DocumentStore::LoggedRange DocumentStore::loggedRange()
{
    // coalesce turns an empty log into {0, 0}.
    StatementUse range(m_statements->seqRange);
    range->step();
    return {range->columnInteger(0), range->columnInteger(1)};
}

QList<Path> DocumentStore::changedSince(qint64 seq,
                                        const std::function<bool(const QString &)> &wanted,
                                        qint64 &lastSeen)
{
    QList<Path> changed;
    QSet<QString> seen;
    StatementUse select(m_statements->changesSince);
    select->bind(1, seq);
    while (select->step()) {
        // Advanced over every row read, including unwanted ones, so a later call does not read
        // them again.
        lastSeen = select->columnInteger(0);
        const QString parent = select->columnText(1);
        if (!wanted(parent))
            continue;
        const QString key = parent + QLatin1Char('/') + select->columnText(2);
        // A document changed several times in the range is reported once, in the order of its
        // first change.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        changed.append(Path::fromSegments(key.split(QLatin1Char('/'))));
    }
    return changed;
}

ChangedDocuments DocumentStore::takeChanges()
{
    ChangedDocuments changes;
    const LoggedRange range = loggedRange();
    // Nothing logged past what was last taken.
    if (range.last <= m_lastSeq)
        return changes;
    // The oldest kept seq lies beyond the next one expected, so pruning removed unreported
    // changes: with m_lastSeq 100 and the log holding 2000 to 7000, only "everything" can be said.
    if (range.first > m_lastSeq + 1) {
        changes.everything = true;
        m_lastSeq = range.last;
        return changes;
    }
    changes.documents = changedSince(
        m_lastSeq, [](const QString &) { return true; }, m_lastSeq);
    return changes;
}

void DocumentStore::skipChanges()
{
    // Changes logged before this point are never reported.
    m_lastSeq = loggedRange().last;
}

} // namespace zelvanor::docdb::sqlite
