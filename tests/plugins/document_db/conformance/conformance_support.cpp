/*
 * Shared helpers for the conformance tests. run drives a QCoro task to its end: detail::store
 * catches the task's exception into an exception_ptr so that waitFor returns, and run rethrows it
 * afterwards. errorOf reduces a thrown DbError to its code. identical, sameValue and sameMap
 * compare Values strictly and print both sides on failure. eventually and ids support the listener
 * and query checks.
 */
#include "tests/plugins/document_db/conformance/conformance_support.h"

#include <cmath>
#include <cstring>

namespace zelvanor::docdb::conformance {

QCoro::Task<void> detail::store(QCoro::Task<void> task, std::exception_ptr &error)
{
    try {
        // The wrapper task catches everything and ends normally, so waitFor can return; the
        // failure travels out through `error`.
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

void run(QCoro::Task<void> task)
{
    std::exception_ptr error;
    QCoro::waitFor(detail::store(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

std::optional<ErrorCode> errorOf(const std::function<void()> &work)
{
    try {
        // Only DbError is turned into a code; any other exception passes on to the caller.
        work();
    } catch (const DbError &error) {
        return error.code();
    }
    return std::nullopt;
}

bool identical(const Value &a, const Value &b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Value::Kind::Double: {
        const double x = a.doubleValue();
        const double y = b.doubleValue();
        // NaN never equals itself, so two NaNs count as identical, while one NaN against a number
        // does not.
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        // A bitwise comparison keeps -0.0 apart from 0.0, which == would call equal.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Value::Kind::Array: {
        if (a.arrayValue().size() != b.arrayValue().size())
            return false;
        for (qsizetype i = 0; i < a.arrayValue().size(); ++i) {
            if (!identical(a.arrayValue()[i], b.arrayValue()[i]))
                return false;
        }
        return true;
    }
    case Value::Kind::Map: {
        const Map &x = a.mapValue();
        const Map &y = b.mapValue();
        // With equal key lists, y.value(it.key()) finds every key and never falls back to a
        // default Value.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!identical(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    // Kinds already match here, so Value::compare cannot treat an integer as equal to a double.
    default: return Value::compare(a, b) == 0;
    }
}

::testing::AssertionResult sameValue(const Value &expected, const Value &actual)
{
    if (identical(expected, actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.debugString().toStdString()
                                         << ", got " << actual.debugString().toStdString();
}

::testing::AssertionResult sameMap(const Map &expected, const Map &actual)
{
    return sameValue(Value(expected), Value(actual));
}

bool eventually(const std::function<bool()> &condition)
{
    // The condition is re-checked while events are processed, for at most 10000 ms.
    return QTest::qWaitFor(condition, 10000);
}

QStringList ids(const QuerySnapshot &snapshot)
{
    QStringList result;
    for (const DocumentSnapshot &document : snapshot.documents)
        result << document.id();
    return result;
}

} // namespace zelvanor::docdb::conformance
