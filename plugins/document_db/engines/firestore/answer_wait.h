#pragma once

#include "plugins/document_db/error.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPromise>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>

namespace zelvanor::docdb::firestore {

namespace detail {

template<typename T> struct Race
{
    QPromise<std::optional<T>> promise;
    std::exception_ptr error;
    bool settled = false;

    void settle(std::optional<T> value)
    {
        if (settled)
            return;
        settled = true;
        promise.addResult(std::move(value));
        promise.finish();
    }
};

template<typename T> QCoro::Task<void> runRace(QCoro::Task<T> task, std::shared_ptr<Race<T>> race)
{
    try {
        T value = co_await std::move(task);
        race->settle(std::move(value));
    } catch (...) {
        if (!race->settled)
            race->error = std::current_exception();
        race->settle(std::nullopt);
    }
}

} // namespace detail

// The task's result, or nothing when it has not come within `ms` (the task goes on and its
// result is dropped); its failure is thrown.
template<typename T> QCoro::Task<std::optional<T>> answeredWithin(QCoro::Task<T> task, int ms)
{
    auto race = std::make_shared<detail::Race<T>>();
    race->promise.start();
    QFuture<std::optional<T>> answer = race->promise.future();
    QTimer::singleShot(ms, [race]() { race->settle(std::nullopt); });
    detail::runRace(std::move(task), race);
    std::optional<T> value = co_await answer;
    if (race->error)
        std::rethrow_exception(race->error);
    co_return value;
}

} // namespace zelvanor::docdb::firestore
