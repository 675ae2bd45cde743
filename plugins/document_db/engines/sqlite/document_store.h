#pragma once

#include "plugins/document_db/engines/sqlite/document_cache.h"
#include "plugins/document_db/engines/sqlite/sqlite_connection.h"
#include "plugins/document_db/query_spec.h"
#include "plugins/document_db/snapshot.h"
#include "plugins/document_db/write.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zelvanor::docdb::sqlite {

// Documents that changed since the previous look, by this process or another.
struct ChangedDocuments
{
    bool everything = false; // the log no longer reaches back far enough: refresh all
    QList<Path> documents;
};

// The documents in the shared SQLite file, used only from the engine's worker thread.
class DocumentStore
{
public:
    static constexpr qint64 kSchemaVersion = 1;
    static constexpr qint64 kApplicationId = 0x5A4C564E;

    explicit DocumentStore(QString file, qsizetype cacheCapacity = DocumentCache::kDefaultCapacity);
    ~DocumentStore();

    // Opens or creates the file; refuses, without touching it, a file that is not ours.
    void open();

    DocumentSnapshot get(const Path &document);
    QList<DocumentSnapshot> query(const QuerySpec &query);
    qint64 count(const QuerySpec &query);
    // All writes or none; server timestamps become one commit time.
    void commit(const QList<Write> &writes);
    // A document as it is to be stored, with its own update time; no data: deleted.
    struct PutDocument
    {
        Path path;
        std::optional<Map> data;
        Timestamp updateTime;
        // Only the update time changed: listeners need not hear of it.
        bool quiet = false;
    };
    // Stores the documents as given, logged for listeners like a commit, in one transaction
    // that `alsoInTransaction` (run first) shares.
    void put(const QList<PutDocument> &documents,
             const std::function<void(Connection &)> &alsoInTransaction = {});

    // Whether another connection committed since the previous call.
    bool othersCommitted();
    ChangedDocuments takeChanges();
    // Forget pending changes (nobody listens).
    void skipChanges();

    Connection &connection() { return m_connection; }
    const DocumentCache &cache() const { return m_cache; }

private:
    struct Statements;
    // The change log's first and last row numbers, 0 when it is empty.
    struct LoggedRange
    {
        qint64 first = 0;
        qint64 last = 0;
    };

    void refuseForeignFile();
    void createSchema();
    qint64 storedSchemaVersion();
    Timestamp nextCommitTime();
    qint64 dataVersion();
    LoggedRange loggedRange();
    // The documents logged after `seq` in collections `wanted`, each once; `lastSeen` gets the
    // number of the last row read.
    QList<Path> changedSince(qint64 seq, const std::function<bool(const QString &parent)> &wanted,
                             qint64 &lastSeen);
    void writeAndLog(const QList<Write> &writes, Transaction &transaction);
    std::optional<DocumentSnapshot> read(const Path &document);
    // Steps through the collection's rows in the file.
    QList<DocumentSnapshot> queryFile(const QuerySpec &query);
    // The same for an ordered query with a small limit: every row's ordered fields are read
    // from its bytes, and only the rows kept are decoded.
    QList<DocumentSnapshot> queryFewFromFile(const QuerySpec &query);
    static constexpr qint64 kFewRows = 500;

    // Collections whose every document is in the cache, kept current, are answered from memory.
    QList<DocumentSnapshot> queryFromMemory(const QuerySpec &query);
    std::optional<qint64> countFromMemory(const QuerySpec &query);
    // The documents of a complete collection that pass the query's filters and orderings.
    QList<DocumentSnapshot> fromMemory(const QuerySpec &query);
    QList<DocumentSnapshot> loadWhole(const Path &collection);
    void markComplete(const QString &parent, const QList<DocumentSnapshot> &documents);
    bool completeInMemory(const QString &parent);
    // Applies other connections' logged commits to the complete collections.
    void catchUpMemory();
    // The same, dropping completeness rather than failing when a changed document is damaged.
    void catchUpOrForget();
    // A document as a commit left it.
    struct WrittenDocument
    {
        Path path;
        std::optional<QByteArray> bytes; // as stored; none when it was deleted
        Map data;
        bool exact = false; // whether the bytes decode to `data` itself
        Timestamp time;
    };
    // Keeps what a finished commit wrote in the complete collections, and in the cache where
    // it held the document before (read to be changed, the likeliest to be read again).
    void keepCommitted(const QList<WrittenDocument> &written, qint64 lastSeq) noexcept;
    void storeAndLog(const QList<PutDocument> &documents, Transaction &transaction);
    void forgetCompleteness() { m_complete.clear(); }

    QString m_file;
    Connection m_connection;
    std::unique_ptr<Statements> m_statements;
    QSet<QString> m_complete;         // parent paths
    QSet<QString> m_tooLarge;         // collections last read whole that the cache could not hold
    quint64 m_completeGeneration = 0; // of the cache, when the collections became complete
    qint64 m_memorySeq = 0;           // the last change the complete collections include
    qint64 m_memoryDataVersion = -1;
    DocumentCache m_cache;
    Timestamp m_lastCommitTime;
    qint64 m_lastSeq = 0;
    qint64 m_dataVersion = -1;
    qint64 m_loggedSincePrune = 0;
};

} // namespace zelvanor::docdb::sqlite
