/*
 * Implements timestamp conversions, the sentinel factories and the database's total order over
 * values. Each sentinel is built as an ordinary value that holds the operand, and then its kind is
 * overwritten, so the accessors still find the payload in the variant. compare ranks kinds first
 * through kindOrder, then compares within a kind, recursing into arrays and maps. operator== in
 * the header rests on compare, which is why 1 and 1.0 are equal.
 */
#include "plugins/document_db/value.h"

#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace zelvanor::docdb {

Timestamp Timestamp::fromDateTime(const QDateTime &time)
{
    return fromMSecsSinceEpoch(time.toMSecsSinceEpoch());
}

Timestamp Timestamp::fromMSecsSinceEpoch(qint64 msecs)
{
    // Division truncates toward zero, so a negative remainder is moved into 0..999 by borrowing a
    // second: -1500 ms gives -2 s and 500 ms, that is 500000000 nanos.
    qint64 seconds = msecs / 1000;
    qint64 rest = msecs % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return {seconds, qint32(rest * 1000000)};
}

Timestamp Timestamp::now()
{
    return fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
}

QDateTime Timestamp::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(toMSecsSinceEpoch()).toLocalTime();
}

Value::Value(const Array &value) : m_kind(Kind::Array), m_data(std::make_shared<const Array>(value))
{
}

Value::Value(const Map &value) : m_kind(Kind::Map), m_data(std::make_shared<const Map>(value)) {}

Value::Value(Array &&value)
    : m_kind(Kind::Array), m_data(std::make_shared<const Array>(std::move(value)))
{
}

Value::Value(Map &&value) : m_kind(Kind::Map), m_data(std::make_shared<const Map>(std::move(value)))
{
}

Value Value::serverTimestamp()
{
    Value v;
    v.m_kind = Kind::ServerTimestamp;
    return v;
}

Value Value::increment(qint64 by)
{
    // Built as an Integer first so the operand lands in the qint64 slot; isIntegerIncrement later
    // tells it apart from the double overload by that slot.
    Value v(by);
    v.m_kind = Kind::Increment;
    return v;
}

Value Value::increment(double by)
{
    Value v(by);
    v.m_kind = Kind::Increment;
    return v;
}

Value Value::arrayUnion(const Array &elements)
{
    // The elements are stored as the Array payload, so arrayValue() also works for this kind.
    Value v(elements);
    v.m_kind = Kind::ArrayUnion;
    return v;
}

Value Value::arrayRemove(const Array &elements)
{
    Value v(elements);
    v.m_kind = Kind::ArrayRemove;
    return v;
}

Value Value::deleteField()
{
    Value v;
    v.m_kind = Kind::Delete;
    return v;
}

double Value::numberValue() const
{
    if (std::holds_alternative<qint64>(m_data))
        return double(std::get<qint64>(m_data));
    return std::get<double>(m_data);
}

const Array &Value::arrayValue() const
{
    return *std::get<std::shared_ptr<const Array>>(m_data);
}

const Map &Value::mapValue() const
{
    return *std::get<std::shared_ptr<const Map>>(m_data);
}

int Value::kindOrder(Kind kind)
{
    switch (kind) {
    case Kind::Null: return 0;
    case Kind::Boolean: return 1;
    case Kind::Integer:
    case Kind::Double: return 2;
    case Kind::Timestamp: return 3;
    case Kind::String: return 4;
    case Kind::Bytes: return 5;
    case Kind::Array: return 6;
    case Kind::Map: return 7;
    // Integers and doubles share one rank so they compare by value; each sentinel gets a distinct
    // rank above the map's, so sentinels sort after all data and differ only by kind.
    default: return 8 + int(kind);
    }
}

namespace {

template<typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareNumbers(const Value &a, const Value &b)
{
    if (a.isInteger() && b.isInteger())
        return threeWay(a.integerValue(), b.integerValue());
    const double x = a.numberValue();
    const double y = b.numberValue();
    // NaN is less than every other number and equal to NaN, unlike IEEE comparison, so the order
    // stays total.
    if (std::isnan(x) || std::isnan(y))
        return std::isnan(x) && std::isnan(y) ? 0 : (std::isnan(x) ? -1 : 1);
    // Mixed integer and double: compare exactly where the double is integral and in range.
    if (a.isInteger() != b.isInteger()) {
        const qint64 i = a.isInteger() ? a.integerValue() : b.integerValue();
        const double d = a.isInteger() ? y : x;
        int sign;
        // 9.2233720368547758e18 is 2^63, one past the largest qint64, so any double at or above it
        // exceeds every integer, and any double below -2^63 falls under all of them.
        if (d >= 9.2233720368547758e18)
            sign = -1;
        else if (d < -9.2233720368547758e18)
            sign = 1;
        else {
            const double whole = std::floor(d);
            const qint64 wi = qint64(whole);
            // With equal whole parts the fractional rest decides: for 3 versus 3.5 the floor is 3
            // and d > whole, so the integer is smaller.
            sign = i < wi ? -1 : (i > wi ? 1 : (d > whole ? -1 : 0));
        }
        // sign is computed from the integer's side, so it is negated when the integer was b.
        return a.isInteger() ? sign : -sign;
    }
    return threeWay(x, y);
}

} // namespace

int Value::compare(const Value &a, const Value &b)
{
    const int ka = kindOrder(a.m_kind);
    const int kb = kindOrder(b.m_kind);
    if (ka != kb)
        return threeWay(ka, kb);
    switch (a.m_kind) {
    case Kind::Null: return 0;
    case Kind::Boolean: return threeWay(a.booleanValue(), b.booleanValue());
    case Kind::Integer:
    case Kind::Double: return compareNumbers(a, b);
    case Kind::Timestamp: return threeWay(a.timestampValue(), b.timestampValue());
    case Kind::String: return threeWay(a.stringValue(), b.stringValue());
    case Kind::Bytes: return threeWay(a.bytesValue(), b.bytesValue());
    case Kind::Array: {
        const Array &x = a.arrayValue();
        const Array &y = b.arrayValue();
        for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i) {
            if (const int c = compare(x[i], y[i]))
                return c;
        }
        // With equal prefixes, the shorter array sorts first.
        return threeWay(x.size(), y.size());
    }
    case Kind::Map: {
        const Map &x = a.mapValue();
        const Map &y = b.mapValue();
        auto i = x.cbegin();
        auto j = y.cbegin();
        // QMap iterates in key order, so maps compare pair by pair, key before value, and then by
        // size.
        for (; i != x.cend() && j != y.cend(); ++i, ++j) {
            if (const int c = threeWay(i.key(), j.key()))
                return c;
            if (const int c = compare(i.value(), j.value()))
                return c;
        }
        return threeWay(x.size(), y.size());
    }
    // Two sentinels of the same kind land here and compare equal whatever their operands.
    default: return 0;
    }
}

QString Value::debugString() const
{
    switch (m_kind) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Boolean: return booleanValue() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Integer: return QString::number(integerValue());
    // 17 significant digits give back the exact double, and the d suffix tells 5.0 apart from the
    // integer 5.
    case Kind::Double: return QString::number(doubleValue(), 'g', 17) + QStringLiteral("d");
    case Kind::Timestamp:
        return QStringLiteral("ts(%1.%2)").arg(timestampValue().seconds).arg(timestampValue().nanos);
    case Kind::String: return QLatin1Char('"') + stringValue() + QLatin1Char('"');
    case Kind::Bytes: return QStringLiteral("bytes(") + QString::fromLatin1(bytesValue().toHex()) + ')';
    case Kind::Array: {
        QStringList parts;
        for (const Value &v : arrayValue())
            parts << v.debugString();
        return '[' + parts.join(QStringLiteral(", ")) + ']';
    }
    case Kind::Map: {
        QStringList parts;
        for (auto it = mapValue().cbegin(); it != mapValue().cend(); ++it)
            parts << it.key() + QStringLiteral(": ") + it.value().debugString();
        return '{' + parts.join(QStringLiteral(", ")) + '}';
    }
    case Kind::ServerTimestamp: return QStringLiteral("<serverTimestamp>");
    case Kind::Increment:
        return QStringLiteral("<increment ") +
               (isIntegerIncrement() ? QString::number(integerValue())
                                     : QString::number(doubleValue())) + '>';
    case Kind::ArrayUnion: return QStringLiteral("<arrayUnion>");
    case Kind::ArrayRemove: return QStringLiteral("<arrayRemove>");
    case Kind::Delete: return QStringLiteral("<delete>");
    }
    return {};
}

} // namespace zelvanor::docdb
