#pragma once

#include "engine/work_activity.h"
#include "plugins/document_db/database_engine.h"

#include <QString>

#include <memory>

namespace zelvanor::docdb::sqlite {

class EngineWorker;

// The embedded engine: documents in one SQLite file, all I/O on a worker thread of its own.
class SqliteEngine : public DatabaseEngine
{
public:
    // Opens the file on the worker; when it cannot be used, every operation fails with the
    // reason (and the file is left as it was).
    explicit SqliteEngine(const QString &file);
    // `cacheCapacity`: the stored bytes of the documents kept decoded (see DocumentCache).
    SqliteEngine(const QString &file, qsizetype cacheCapacity);
    ~SqliteEngine() override;

    // One engine per file in a process, so every backend app on the file sees the same
    // documents and listeners at once.
    static std::shared_ptr<SqliteEngine> forFile(const QString &file);

    QCoro::Task<DocumentSnapshot> getDocument(Path document) override;
    QCoro::Task<QuerySnapshot> runQuery(QuerySpec query) override;
    // The file is the database itself: every answer is the stored one.
    QCoro::Task<QuerySnapshot> runQueryOnServer(QuerySpec query) override;
    QCoro::Task<qint64> runCount(QuerySpec query) override;
    QCoro::Task<void> commit(QList<Write> writes) override;

    Subscription listenQuery(QuerySpec query, QueryListener onNext, ErrorListener onError) override;
    Subscription listenDocument(Path document, DocumentListener onNext,
                                ErrorListener onError) override;

    // For engines that keep their own records beside the documents, in the same file and
    // transactions (jobs: worker_jobs.h).
    const std::shared_ptr<EngineWorker> &worker() const { return m_worker; }

    // The jobs posted to the worker and whether one is queued or running (reads count too):
    // once nothing is, every write accepted is committed.
    WorkActivity activity() const;

private:
    std::shared_ptr<EngineWorker> m_worker;
};

} // namespace zelvanor::docdb::sqlite
