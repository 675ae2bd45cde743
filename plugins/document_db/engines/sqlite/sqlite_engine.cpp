/*
 * Implements the database engine interface by posting every operation as a job to one
 * EngineWorker, which holds the store and the listener registry on its own thread. One-shot calls
 * go through submit and return coroutine tasks that resume with the job's value or error; a commit
 * refreshes listeners inside the same job. Listening posts a registration and returns a
 * Subscription at once; cancelling it closes the delivery and posts the removal by id. forFile
 * shares one engine per normalized file path within the process.
 */
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"

#include "plugins/document_db/engines/sqlite/worker_jobs.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>

#include <atomic>
#include <map>
#include <mutex>
#include <variant>

namespace zelvanor::docdb::sqlite {

namespace {

// Ids come from one process-wide counter starting at 1, so they stay distinct across engines.
quint64 nextListenerId()
{
    static std::atomic<quint64> next{1};
    return next++;
}

template<typename Delivery>
Subscription subscription(const std::shared_ptr<EngineWorker> &worker,
                          const std::shared_ptr<Delivery> &delivery, quint64 id)
{
    // Holding the worker weakly keeps a live subscription from prolonging the worker; once the
    // worker is gone there is no registry left to remove from.
    std::weak_ptr<EngineWorker> weakWorker = worker;
    return Subscription([weakWorker, delivery, id] {
        delivery->close();
        if (auto worker = weakWorker.lock())
            worker->post([id](EngineWorker &w) { w.listeners().remove(id); });
    });
}

} // namespace

SqliteEngine::SqliteEngine(const QString &file) : m_worker(std::make_shared<EngineWorker>(file)) {}

SqliteEngine::SqliteEngine(const QString &file, qsizetype cacheCapacity)
    : m_worker(std::make_shared<EngineWorker>(file, cacheCapacity))
{
}

SqliteEngine::~SqliteEngine() = default;

std::shared_ptr<SqliteEngine> SqliteEngine::forFile(const QString &file)
{
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<SqliteEngine>> engines;
    // Normalizing to a clean absolute path makes different spellings of one file map to the same
    // engine, e.g. ./data/../a.db and a.db from the same directory.
    const QString key = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    std::lock_guard lock(mutex);
    // The map holds weak pointers: an engine ends with its last user, and the next request for
    // that file creates a new one in the same slot.
    if (auto engine = engines[key].lock())
        return engine;
    auto engine = std::make_shared<SqliteEngine>(key);
    engines[key] = engine;
    return engine;
}

WorkActivity SqliteEngine::activity() const
{
    return m_worker->activity();
}

QCoro::Task<DocumentSnapshot> SqliteEngine::getDocument(Path document)
{
    return awaitValue(submit<DocumentSnapshot>(
        *m_worker, [document](EngineWorker &w) { return w.store().get(document); }));
}

QCoro::Task<QuerySnapshot> SqliteEngine::runQuery(QuerySpec query)
{
    return awaitValue(submit<QuerySnapshot>(*m_worker, [query](EngineWorker &w) {
        QuerySnapshot snapshot;
        snapshot.documents = w.store().query(query);
        // A one-shot query reports every document as added, with old index -1 and new index its
        // position.
        snapshot.changes.reserve(snapshot.documents.size());
        for (qsizetype i = 0; i < snapshot.documents.size(); ++i)
            snapshot.changes.append(
                {DocumentChange::Type::Added, snapshot.documents[i], -1, int(i)});
        return snapshot;
    }));
}

QCoro::Task<QuerySnapshot> SqliteEngine::runQueryOnServer(QuerySpec query)
{
    return runQuery(std::move(query));
}

QCoro::Task<qint64> SqliteEngine::runCount(QuerySpec query)
{
    return awaitValue(submit<qint64>(
        *m_worker, [query](EngineWorker &w) { return w.store().count(query); }));
}

QCoro::Task<void> SqliteEngine::commit(QList<Write> writes)
{
    // The job has no result; std::monostate lets it use the same submit and awaitDone path as the
    // others.
    return awaitDone(submit<std::monostate>(*m_worker, [writes](EngineWorker &w) {
        w.store().commit(writes);
        // Listeners hear of the commit before the committer resumes.
        w.listeners().refresh(w.store());
    }));
}

Subscription SqliteEngine::listenQuery(QuerySpec query, QueryListener onNext,
                                       ErrorListener onError)
{
    auto delivery = std::make_shared<QueryDelivery>(std::move(onNext), std::move(onError));
    const quint64 id = nextListenerId();
    m_worker->post([id, query = std::move(query), delivery](EngineWorker &w) mutable {
        try {
            w.listeners().addQuery(id, std::move(query), delivery, w.store());
        } catch (const DbError &error) {
            QueryDelivery::fail(delivery, error);
        }
    });
    return subscription(m_worker, delivery, id);
}

Subscription SqliteEngine::listenDocument(Path document, DocumentListener onNext,
                                          ErrorListener onError)
{
    auto delivery = std::make_shared<DocumentDelivery>(std::move(onNext), std::move(onError));
    const quint64 id = nextListenerId();
    m_worker->post([id, document = std::move(document), delivery](EngineWorker &w) mutable {
        try {
            w.listeners().addDocument(id, std::move(document), delivery, w.store());
        } catch (const DbError &error) {
            DocumentDelivery::fail(delivery, error);
        }
    });
    return subscription(m_worker, delivery, id);
}

} // namespace zelvanor::docdb::sqlite
