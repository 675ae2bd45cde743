/*
 * Implements the shared field readers. Each looks its key up through present(), returns its
 * default for an absent or null value, throws RecordReadError for a value of the wrong kind, and
 * otherwise returns the value converted. The orNull writers go the other way, turning an empty
 * optional into a null value.
 */
#include "app/models/record_fields.h"

#include <QtGlobal>

namespace zelvanor::fields {

namespace {

// The stored value, or nullptr for an absent or null key.
const docdb::Value *present(const docdb::Map &data, const QString &key)
{
    const auto it = data.constFind(key);
    // A stored null counts as absent, so readers give their fallback for it.
    if (it == data.cend() || it->isNull())
        return nullptr;
    return &*it;
}

[[noreturn]] void wrongKind(const QString &key, const docdb::Value &value, const char *expected)
{
    // The message names the key, the value found and the kind wanted.
    throw RecordReadError(QStringLiteral("field \"%1\" holds %2, not %3")
                              .arg(key, value.debugString(), QLatin1String(expected))
                              .toStdString());
}

} // namespace

void pinLocalTimeZone()
{
    // A function-local static runs its initializer once, so the environment is changed at most
    // once per process, and an existing TZ is kept.
    static const bool named = [] {
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    Q_UNUSED(named);
}

const docdb::Map &requireData(const docdb::DocumentSnapshot &document)
{
    // A missing document fails the read instead of yielding an empty map of defaults.
    if (!document.exists)
        throw RecordReadError("the document " + document.path.toString().toStdString() +
                              " does not exist");
    return document.data;
}

QString text(const docdb::Map &data, const QString &key, const QString &fallback)
{
    return optionalText(data, key).value_or(fallback);
}

std::optional<QString> optionalText(const docdb::Map &data, const QString &key)
{
    const docdb::Value *value = present(data, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        wrongKind(key, *value, "a text");
    return value->stringValue();
}

QString requiredText(const docdb::Map &data, const QString &key)
{
    auto value = optionalText(data, key);
    if (!value)
        throw RecordReadError(QStringLiteral("the required field \"%1\" is missing")
                                  .arg(key)
                                  .toStdString());
    return *value;
}

double number(const docdb::Map &data, const QString &key, double fallback)
{
    const docdb::Value *value = present(data, key);
    if (!value)
        return fallback;
    if (!value->isNumber())
        wrongKind(key, *value, "a number");
    return value->numberValue();
}

qint64 integer(const docdb::Map &data, const QString &key, qint64 fallback)
{
    const docdb::Value *value = present(data, key);
    if (!value)
        return fallback;
    // A stored integer is returned as it is; only doubles go through the range check and
    // truncation.
    if (value->isInteger())
        return value->integerValue();
    if (!value->isDouble())
        wrongKind(key, *value, "a number");
    const double d = value->doubleValue();
    // The bounds sit inside qint64's range (about 9.22e18), so the cast is defined. Written as a
    // negated test, it also rejects NaN. For example, 2.9 gives 2 and -2.9 gives -2.
    if (!(d > -9.2e18 && d < 9.2e18))
        wrongKind(key, *value, "an integer in range");
    return qint64(d); // truncates toward zero
}

std::optional<qint64> optionalStrictInteger(const docdb::Map &data, const QString &key)
{
    const docdb::Value *value = present(data, key);
    if (!value)
        return std::nullopt;
    // Unlike integer(), a stored double such as 3.0 fails here.
    if (!value->isInteger())
        wrongKind(key, *value, "an integer");
    return value->integerValue();
}

bool boolean(const docdb::Map &data, const QString &key, bool fallback)
{
    const docdb::Value *value = present(data, key);
    if (!value)
        return fallback;
    if (!value->isBoolean())
        wrongKind(key, *value, "a boolean");
    return value->booleanValue();
}

std::optional<QDateTime> optionalTime(const docdb::Map &data, const QString &key)
{
    const docdb::Value *value = present(data, key);
    if (!value)
        return std::nullopt;
    if (!value->isTimestamp())
        wrongKind(key, *value, "a timestamp");
    pinLocalTimeZone(); // at once when the program did not do it before its threads
    return value->timestampValue().toDateTime();
}

docdb::Array array(const docdb::Map &data, const QString &key)
{
    const docdb::Value *value = present(data, key);
    // An absent or null list reads as empty.
    if (!value)
        return {};
    if (!value->isArray())
        wrongKind(key, *value, "a list");
    return value->arrayValue();
}

std::optional<QString> enumName(const docdb::Map &data, const QString &key)
{
    const docdb::Value *value = present(data, key);
    // Unlike the other readers, a value of another kind gives nullopt instead of throwing.
    if (!value || !value->isString())
        return std::nullopt;
    return value->stringValue();
}

docdb::Value orNull(const std::optional<QString> &value)
{
    return value ? docdb::Value(*value) : docdb::Value();
}

docdb::Value orNull(const std::optional<qint64> &value)
{
    return value ? docdb::Value(*value) : docdb::Value();
}

docdb::Value orNull(const std::optional<QDateTime> &value)
{
    // A time is written as a document timestamp.
    return value ? docdb::Value(docdb::Timestamp::fromDateTime(*value)) : docdb::Value();
}

} // namespace zelvanor::fields
