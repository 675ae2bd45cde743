#pragma once

#include "plugins/document_db/engines/sqlite/engine_worker.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>
#include <type_traits>
#include <variant>

namespace zelvanor::docdb::sqlite {

// A job's result or its failure, carried through a QFuture.
template<typename T> struct Outcome
{
    T value{};
    std::exception_ptr error;
};

// Runs `work(worker)` on the worker thread; its result (std::monostate: none) or its failure
// comes back through the future.
template<typename T, typename Work> QFuture<Outcome<T>> submit(EngineWorker &worker, Work work)
{
    auto promise = std::make_shared<QPromise<Outcome<T>>>();
    QFuture<Outcome<T>> future = promise->future();
    promise->start();
    worker.post([promise, work = std::move(work)](EngineWorker &w) mutable {
        Outcome<T> outcome;
        try {
            if constexpr (std::is_same_v<T, std::monostate>)
                work(w);
            else
                outcome.value = work(w);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    return future;
}

// Free coroutines: they touch no engine after resuming, so an engine may go away meanwhile.
template<typename T> QCoro::Task<T> awaitValue(QFuture<Outcome<T>> future)
{
    Outcome<T> outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(outcome.value);
}

inline QCoro::Task<void> awaitDone(QFuture<Outcome<std::monostate>> future)
{
    const Outcome<std::monostate> outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
}

} // namespace zelvanor::docdb::sqlite
