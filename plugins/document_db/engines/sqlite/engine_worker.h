#pragma once

#include "engine/work_activity.h"
#include "plugins/document_db/engines/sqlite/document_store.h"
#include "plugins/document_db/engines/sqlite/listener_registry.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zelvanor::docdb::sqlite {

// The thread that owns the SQLite connection: it runs the engine's jobs one after another and,
// while anybody listens, looks for other processes' commits every 50 ms.
class EngineWorker
{
public:
    explicit EngineWorker(const QString &file,
                          qsizetype cacheCapacity = DocumentCache::kDefaultCapacity);
    EngineWorker(const EngineWorker &) = delete;
    EngineWorker &operator=(const EngineWorker &) = delete;
    // Finishes the queued jobs (no commit is dropped), then closes the file.
    ~EngineWorker();

    using Job = std::function<void(EngineWorker &)>;
    // Runs `job` on the worker thread, after every job posted before it.
    void post(Job job);
    // The jobs posted so far, and whether one is queued or running.
    WorkActivity activity();

    // For jobs only. Throws the error that kept the file from opening.
    DocumentStore &store();
    ListenerRegistry &listeners() { return m_listeners; }

private:
    void run();
    void pollOtherProcesses();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    quint64 m_posted = 0;
    std::atomic<bool> m_running = false;

    DocumentStore m_store;
    ListenerRegistry m_listeners;
    std::exception_ptr m_openError;
    std::thread m_thread;
};

} // namespace zelvanor::docdb::sqlite
