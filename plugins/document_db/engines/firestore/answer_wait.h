#pragma once

#include "plugins/document_db/engines/firestore/service_probe.h"
#include "plugins/document_db/error.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QPromise>

#include <chrono>

#include <exception>
#include <memory>
#include <optional>

namespace zelvanor::docdb::firestore {

// How long a call may go unanswered before the service is probed, and probed again.
inline constexpr std::chrono::milliseconds kProbeAfter{2000};
inline constexpr std::chrono::milliseconds kProbeAgainAfter{4000};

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

// While the task has no answer, the probe asks now and then whether the service can still be
// reached; the race is given up once it cannot.
template<typename T>
QCoro::Task<void> watchReachability(std::shared_ptr<Race<T>> race,
                                    std::shared_ptr<ServiceProbe> probe)
{
    co_await QCoro::sleepFor(kProbeAfter);
    while (!race->settled) {
        const bool up = co_await probe->reachable();
        if (race->settled)
            co_return;
        if (!up) {
            race->settle(std::nullopt);
            co_return;
        }
        co_await QCoro::sleepFor(kProbeAgainAfter);
    }
}

} // namespace detail

// The task's result, or nothing once the service is found out of reach while it waits (the
// task goes on and its result is dropped); its failure is thrown. A slow answer on a live
// connection is waited for, up to the call's own deadline.
template<typename T>
QCoro::Task<std::optional<T>> answeredWhileReachable(QCoro::Task<T> task,
                                                     std::shared_ptr<ServiceProbe> probe)
{
    auto race = std::make_shared<detail::Race<T>>();
    race->promise.start();
    QFuture<std::optional<T>> answer = race->promise.future();
    detail::runRace(std::move(task), race);
    if (!race->settled)
        detail::watchReachability(race, std::move(probe));
    std::optional<T> value = co_await answer;
    if (race->error)
        std::rethrow_exception(race->error);
    co_return value;
}

} // namespace zelvanor::docdb::firestore
