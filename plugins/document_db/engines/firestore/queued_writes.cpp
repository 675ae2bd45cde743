/*
 * Serialises a queued commit's writes into the embedded engine's document encoding and back again.
 * Sentinels such as server timestamps, deletes, increments and array unions or removes have no
 * stored form. storable() replaces each one with a map tagged under kSentinel that holds its kind
 * number and, where needed, an operand; restored() reverses this. Decoding checks the shape of
 * each entry and throws through damaged() on anything it cannot rebuild.
 */
#include "plugins/document_db/engines/firestore/queued_writes.h"

#include "plugins/document_db/engines/sqlite/value_codec.h"
#include "plugins/document_db/error.h"

namespace zelvanor::docdb::firestore {

namespace {

// Sentinels have no stored form: each becomes a map under this key, which no field of ours uses.
const QString kSentinel = QStringLiteral("\u0001sentinel");
const QString kOperand = QStringLiteral("operand");

Map storable(const Map &data);

// Only maps are walked; arrays and other plain values come back unchanged, so only sentinels
// reached through maps are tagged.
Value storable(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Map:
        return Value(storable(value.mapValue()));
    case Value::Kind::ServerTimestamp:
    case Value::Kind::Delete:
        // The tag is the Kind enum's integer, so commits already stored are read back correctly
        // only while those enum numbers stay the same.
        return Value(Map{{kSentinel, Value(int(value.kind()))}});
    case Value::Kind::Increment:
        // The operand keeps its integer or double kind, so an increment by 1 restores as an
        // integer increment and one by 1.5 as a double increment.
        return Value(Map{{kSentinel, Value(int(value.kind()))},
                         {kOperand, value.isIntegerIncrement() ? Value(value.integerValue())
                                                               : Value(value.doubleValue())}});
    case Value::Kind::ArrayUnion:
    case Value::Kind::ArrayRemove:
        return Value(
            Map{{kSentinel, Value(int(value.kind()))}, {kOperand, Value(value.arrayValue())}});
    default:
        return value;
    }
}

Map storable(const Map &data)
{
    Map out;
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        out.insert(it.key(), storable(it.value()));
    return out;
}

[[noreturn]] void damaged()
{
    throw DbError(ErrorCode::Internal, QStringLiteral("a queued commit in the cache is damaged"));
}

Map restored(const Map &data);

Value restored(const Value &value)
{
    if (!value.isMap())
        return value;
    const Map &map = value.mapValue();
    const auto tag = map.constFind(kSentinel);
    // A map without the tag is ordinary data, restored field by field so that nested tagged maps
    // are found too.
    if (tag == map.cend())
        return Value(restored(map));
    if (!tag->isInteger())
        damaged();
    const Value operand = map.value(kOperand);
    // Any integer that names no sentinel kind falls to the default case and is reported as
    // damaged.
    switch (Value::Kind(tag->integerValue())) {
    case Value::Kind::ServerTimestamp:
        return Value::serverTimestamp();
    case Value::Kind::Delete:
        return Value::deleteField();
    case Value::Kind::Increment:
        if (operand.isInteger())
            return Value::increment(operand.integerValue());
        if (operand.isDouble())
            return Value::increment(operand.doubleValue());
        // damaged() never returns, so this case cannot fall into the array cases.
        damaged();
    case Value::Kind::ArrayUnion:
    case Value::Kind::ArrayRemove:
        if (!operand.isArray())
            damaged();
        return Value::Kind(tag->integerValue()) == Value::Kind::ArrayUnion
                   ? Value::arrayUnion(operand.arrayValue())
                   : Value::arrayRemove(operand.arrayValue());
    default:
        damaged();
    }
}

Map restored(const Map &data)
{
    Map out;
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        out.insert(it.key(), restored(it.value()));
    return out;
}

} // namespace

QByteArray encodeQueuedWrites(const QList<Write> &writes)
{
    Array list;
    for (const Write &write : writes) {
        // The write type is stored as its enum integer, and the path as its string form.
        Map entry{{QStringLiteral("type"), Value(int(write.type))},
                  {QStringLiteral("path"), Value(write.document.toString())},
                  {QStringLiteral("merge"), Value(write.merge)},
                  {QStringLiteral("data"), Value(storable(write.data))}};
        // ifExists is stored only for CreateOrUpdate, and decoding requires it there.
        if (write.type == Write::Type::CreateOrUpdate)
            entry.insert(QStringLiteral("ifExists"), Value(storable(write.ifExists)));
        list.append(Value(std::move(entry)));
    }
    // encodeDocument takes a Map, so the list is wrapped under "writes".
    return sqlite::encodeDocument(Map{{QStringLiteral("writes"), Value(list)}});
}

QList<Write> decodeQueuedWrites(QByteArrayView bytes)
{
    const Map stored = sqlite::decodeDocument(bytes);
    const Value list = stored.value(QStringLiteral("writes"));
    if (!list.isArray())
        damaged();
    QList<Write> writes;
    for (const Value &entry : list.arrayValue()) {
        if (!entry.isMap())
            damaged();
        const Map &map = entry.mapValue();
        const Value type = map.value(QStringLiteral("type"));
        const Value path = map.value(QStringLiteral("path"));
        const Value data = map.value(QStringLiteral("data"));
        // The type must be an integer from 0 through CreateOrUpdate's value, the path a string and
        // the data a map; anything else throws.
        if (!type.isInteger() || type.integerValue() < 0 ||
            type.integerValue() > int(Write::Type::CreateOrUpdate) || !path.isString() ||
            !data.isMap())
            damaged();
        Write write;
        write.type = Write::Type(type.integerValue());
        write.document = Path::parse(path.stringValue());
        // A missing or non-boolean merge flag reads as false.
        write.merge = map.value(QStringLiteral("merge")).isBoolean() &&
                      map.value(QStringLiteral("merge")).booleanValue();
        write.data = restored(data.mapValue());
        if (write.type == Write::Type::CreateOrUpdate) {
            const Value ifExists = map.value(QStringLiteral("ifExists"));
            if (!ifExists.isMap())
                damaged();
            write.ifExists = restored(ifExists.mapValue());
        }
        writes.append(std::move(write));
    }
    return writes;
}

} // namespace zelvanor::docdb::firestore
