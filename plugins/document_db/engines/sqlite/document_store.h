#pragma once

#include "plugins/document_db/engines/sqlite/document_cache.h"
#include "plugins/document_db/engines/sqlite/sqlite_connection.h"
#include "plugins/document_db/query_spec.h"
#include "plugins/document_db/snapshot.h"
#include "plugins/document_db/write.h"

#include <QList>
#include <QString>

#include <memory>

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

    explicit DocumentStore(QString file);
    ~DocumentStore();

    // Opens or creates the file; refuses, without touching it, a file that is not ours.
    void open();

    DocumentSnapshot get(const Path &document);
    QList<DocumentSnapshot> query(const QuerySpec &query);
    qint64 count(const QuerySpec &query);
    // All writes or none; server timestamps become one commit time.
    void commit(const QList<Write> &writes);

    // Whether another connection committed since the previous call.
    bool othersCommitted();
    ChangedDocuments takeChanges();
    // Forget pending changes (nobody listens).
    void skipChanges();

    Connection &connection() { return m_connection; }
    const DocumentCache &cache() const { return m_cache; }

private:
    struct Statements;

    void refuseForeignFile();
    void enableWriteAheadLog();
    void createSchema();
    qint64 storedSchemaVersion();
    Timestamp nextCommitTime();
    std::optional<DocumentSnapshot> read(const Path &document);

    QString m_file;
    Connection m_connection;
    std::unique_ptr<Statements> m_statements;
    DocumentCache m_cache;
    Timestamp m_lastCommitTime;
    qint64 m_lastSeq = 0;
    qint64 m_dataVersion = -1;
    qint64 m_loggedSincePrune = 0;
};

} // namespace zelvanor::docdb::sqlite
