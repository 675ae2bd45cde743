#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <optional>
#include <type_traits>

namespace zelvanor {

// How an operation ended: its value, or its error.
template<typename T> struct Settled
{
    std::optional<T> value;
    std::exception_ptr error;
};
template<> struct Settled<void>
{
    std::exception_ptr error;
};

template<typename T> QCoro::Task<Settled<T>> settle(QCoro::Task<T> task)
{
    Settled<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            T value = co_await std::move(task);
            outcome.value.emplace(std::move(value));
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Runs the operation; `done` gets its end on the GUI thread, only while `context` still exists
// (a dialog closed meanwhile drops the answer; the operation itself still completes).
template<typename T, typename Done>
void whenSettled(QCoro::Task<T> task, QObject *context, Done done)
{
    QCoro::connect(settle(std::move(task)), context, std::move(done));
}

} // namespace zelvanor
