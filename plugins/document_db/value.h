#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <compare>
#include <memory>
#include <variant>

namespace zelvanor::docdb {

// A point in time with nanosecond precision, like the database's own timestamp type.
struct Timestamp
{
    qint64 seconds = 0;
    qint32 nanos = 0;

    static Timestamp fromDateTime(const QDateTime &time);
    static Timestamp fromMSecsSinceEpoch(qint64 msecs);
    static Timestamp now();
    QDateTime toDateTime() const; // local time
    qint64 toMSecsSinceEpoch() const { return seconds * 1000 + nanos / 1000000; }

    auto operator<=>(const Timestamp &) const = default;
};

class Value;
using Array = QList<Value>;
using Map = QMap<QString, Value>; // a document's data: field name to value

// A typed field value. An integer and a double are different kinds and stay so.
// The sentinel kinds are only valid in writes; reads never return them.
class Value
{
public:
    enum class Kind {
        Null,
        Boolean,
        Integer,
        Double,
        Timestamp,
        String,
        Bytes,
        Array,
        Map,
        // Write-only sentinels.
        ServerTimestamp,
        Increment, // integerValue() or doubleValue() holds the operand, by isIntegerIncrement()
        ArrayUnion,
        ArrayRemove,
        Delete,
    };

    Value() = default; // null
    Value(std::nullptr_t) {}
    Value(bool value) : m_kind(Kind::Boolean), m_data(value) {}
    Value(int value) : m_kind(Kind::Integer), m_data(qint64(value)) {}
    Value(qint64 value) : m_kind(Kind::Integer), m_data(value) {}
    Value(double value) : m_kind(Kind::Double), m_data(value) {}
    Value(const Timestamp &value) : m_kind(Kind::Timestamp), m_data(value) {}
    Value(const QString &value) : m_kind(Kind::String), m_data(value) {}
    Value(const char *utf8) : Value(QString::fromUtf8(utf8)) {}
    Value(const QByteArray &value) : m_kind(Kind::Bytes), m_data(value) {}
    Value(const Array &value);
    Value(const Map &value);
    Value(Array &&value);
    Value(Map &&value);

    static Value serverTimestamp();
    static Value increment(qint64 by);
    static Value increment(double by);
    static Value arrayUnion(const Array &elements);
    static Value arrayRemove(const Array &elements);
    static Value deleteField();

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBoolean() const { return m_kind == Kind::Boolean; }
    bool isInteger() const { return m_kind == Kind::Integer; }
    bool isDouble() const { return m_kind == Kind::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isTimestamp() const { return m_kind == Kind::Timestamp; }
    bool isString() const { return m_kind == Kind::String; }
    bool isBytes() const { return m_kind == Kind::Bytes; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isMap() const { return m_kind == Kind::Map; }
    bool isSentinel() const { return m_kind >= Kind::ServerTimestamp; }
    bool isIntegerIncrement() const
    {
        return m_kind == Kind::Increment && std::holds_alternative<qint64>(m_data);
    }

    // Accessors expect the matching kind (checked by an assertion).
    bool booleanValue() const { return std::get<bool>(m_data); }
    qint64 integerValue() const { return std::get<qint64>(m_data); }
    double doubleValue() const { return std::get<double>(m_data); }
    // An integer or a double as a double.
    double numberValue() const;
    const Timestamp &timestampValue() const { return std::get<Timestamp>(m_data); }
    const QString &stringValue() const { return std::get<QString>(m_data); }
    const QByteArray &bytesValue() const { return std::get<QByteArray>(m_data); }
    // For Array, ArrayUnion and ArrayRemove.
    const Array &arrayValue() const;
    const Map &mapValue() const;

    // Equality by kind and value; 1 and 1.0 are equal, as the database compares numbers.
    bool operator==(const Value &other) const { return compare(*this, other) == 0; }
    // The database's total order: null < boolean < number < timestamp < string < bytes
    // < array < map; NaN is the smallest number. Sentinels compare by kind only.
    static int compare(const Value &a, const Value &b);
    static int kindOrder(Kind kind);

    QString debugString() const;

private:
    Kind m_kind = Kind::Null;
    std::variant<std::monostate, bool, qint64, double, Timestamp, QString, QByteArray,
                 std::shared_ptr<const Array>, std::shared_ptr<const Map>>
        m_data;
};

} // namespace zelvanor::docdb
