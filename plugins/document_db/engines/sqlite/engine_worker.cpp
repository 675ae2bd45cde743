/*
 * Runs one thread that opens the document store and then takes posted jobs from a mutex-guarded
 * queue, oldest first. Between jobs, while listeners exist, it checks for other processes'
 * commits. The destructor sets the stop flag and joins, and the loop breaks only once the queue is
 * empty, so jobs posted before destruction still run. A failed open does not end the thread: the
 * error is kept and rethrown by store() to each job.
 */
#include "plugins/document_db/engines/sqlite/engine_worker.h"

#include "plugins/document_db/error.h"

#include <chrono>

namespace zelvanor::docdb::sqlite {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(50);
}

EngineWorker::EngineWorker(const QString &file, qsizetype cacheCapacity)
    : m_store(file, cacheCapacity)
{
    m_thread = std::thread([this] { run(); });
}

EngineWorker::~EngineWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void EngineWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_posted;
    }
    m_wake.notify_one();
}

WorkActivity EngineWorker::activity()
{
    std::lock_guard lock(m_mutex);
    return {m_posted, !m_jobs.empty() || m_running};
}

void EngineWorker::run()
{
    try {
        m_store.open();
    } catch (...) {
        m_openError = std::current_exception();
    }
    auto lastPoll = std::chrono::steady_clock::now();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // With no listeners, or a store that never opened, there is nothing to poll, so the
            // wait has no deadline. Otherwise the thread wakes at the next poll time even without
            // a job.
            if (m_jobs.empty() && !m_stopping) {
                if (m_listeners.isEmpty() || m_openError)
                    m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
                else
                    m_wake.wait_until(lock, lastPoll + kPollInterval,
                                      [this] { return !m_jobs.empty() || m_stopping; });
            }
            if (!m_jobs.empty()) {
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                m_running = true;
            } else if (m_stopping) {
                break;
            }
        }
        if (job) {
            job(*this);
            // m_running drops only after the job is destroyed, so activity() keeps reporting work
            // until then.
            job = {}; // what it holds (a promise, the writes) goes before it counts as done
            m_running = false;
        }
        // Checked after every job as well as after every timed wake, so a steady stream of jobs
        // cannot hold polling back much past the interval.
        if (!m_openError && !m_listeners.isEmpty() &&
            std::chrono::steady_clock::now() - lastPoll >= kPollInterval) {
            pollOtherProcesses();
            lastPoll = std::chrono::steady_clock::now();
        }
    }
}

DocumentStore &EngineWorker::store()
{
    if (m_openError)
        std::rethrow_exception(m_openError);
    return m_store;
}

void EngineWorker::pollOtherProcesses()
{
    m_listeners.dropExpiredParked();
    try {
        if (m_store.othersCommitted())
            m_listeners.refresh(m_store);
    } catch (const DbError &error) {
        m_listeners.failAll(error);
    }
}

} // namespace zelvanor::docdb::sqlite
