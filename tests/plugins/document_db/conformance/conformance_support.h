#pragma once

#include "plugins/document_db/database.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zelvanor::docdb::conformance {

namespace detail {
template<typename T>
QCoro::Task<void> store(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
}
QCoro::Task<void> store(QCoro::Task<void> task, std::exception_ptr &error);
} // namespace detail

// Runs a task to its end in a local event loop and rethrows its failure. (QCoro::waitFor alone
// never returns when the task throws.) Works for results without a default constructor too.
template<typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    QCoro::waitFor(detail::store(std::move(task), result, error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}
void run(QCoro::Task<void> task);

// The error code `work` throws, or nullopt when it throws nothing.
std::optional<ErrorCode> errorOf(const std::function<void()> &work);

// Same kind and the very same value: 5 is not 5.0, -0.0 is not 0.0, NaN is NaN.
bool identical(const Value &a, const Value &b);
::testing::AssertionResult sameValue(const Value &expected, const Value &actual);
::testing::AssertionResult sameMap(const Map &expected, const Map &actual);

// Waits (without asserting on time) until `condition` holds or a generous limit passes.
bool eventually(const std::function<bool()> &condition);

// Every snapshot a listener delivered, in order.
template<typename Snapshot>
struct Recorder
{
    QList<Snapshot> snapshots;
    QList<DbError> errors;

    std::function<void(const Snapshot &)> onNext()
    {
        return [this](const Snapshot &s) { snapshots.append(s); };
    }
    ErrorListener onError()
    {
        return [this](const DbError &e) { errors.append(e); };
    }
    bool waitForCount(qsizetype count)
    {
        return eventually([&] { return snapshots.size() >= count; });
    }
    const Snapshot &last() const { return snapshots.last(); }
};

using QueryRecorder = Recorder<QuerySnapshot>;
using DocumentRecorder = Recorder<DocumentSnapshot>;

QStringList ids(const QuerySnapshot &snapshot);

} // namespace zelvanor::docdb::conformance
