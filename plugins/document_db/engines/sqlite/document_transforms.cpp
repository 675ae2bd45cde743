/*
 * Checks writes before they run and computes what each write leaves in a document. validateWrites
 * walks every field of every write and throws InvalidArgument on bad paths, empty field names,
 * out-of-range timestamps or sentinels in places they cannot go. applyWrite then turns a write
 * plus the document's current data (none when absent) into the new data, or none for a deletion.
 * Sentinels are resolved against the field's current value: server timestamps become the commit
 * time, increments add, and array union and removal match elements exactly. writeReadsCurrent
 * tells the caller whether the current data must be read first.
 */
#include "plugins/document_db/engines/sqlite/document_transforms.h"

#include "plugins/document_db/error.h"

#include <cmath>
#include <limits>

namespace zelvanor::docdb::sqlite {

namespace {

[[noreturn]] void invalid(const QString &message)
{
    throw DbError(ErrorCode::InvalidArgument, message);
}

// Replace is a set without merge, Merge a set with merge, Update an update or a create-or-update's
// ifExists fields.
enum class Context { Replace, Merge, Update };

// Plain values return from the first switch; anything else is a sentinel and reaches the second.
// topLevel is true only for fields directly in the write's map, and inArray stays true through
// maps nested inside an array.
void validateValue(const Value &value, Context context, bool topLevel, bool inArray)
{
    switch (value.kind()) {
    case Value::Kind::Timestamp: {
        const Timestamp &t = value.timestampValue();
        if (t.nanos < 0 || t.nanos > 999999999)
            invalid(QStringLiteral("a timestamp's nanoseconds must lie in 0..999999999"));
        return;
    }
    case Value::Kind::Array:
        for (const Value &element : value.arrayValue())
            validateValue(element, context, false, true);
        return;
    case Value::Kind::Map:
        // Nested maps pass inArray on, so a sentinel in a map inside an array is refused as well.
        for (auto it = value.mapValue().cbegin(); it != value.mapValue().cend(); ++it) {
            if (it.key().isEmpty())
                invalid(QStringLiteral("a field name must not be empty"));
            validateValue(it.value(), context, false, inArray);
        }
        return;
    case Value::Kind::Null:
    case Value::Kind::Boolean:
    case Value::Kind::Integer:
    case Value::Kind::Double:
    case Value::Kind::String:
    case Value::Kind::Bytes: return;
    default: break;
    }
    // A sentinel.
    if (inArray)
        invalid(QStringLiteral("an array must not hold ") + value.debugString());
    switch (value.kind()) {
    case Value::Kind::ServerTimestamp:
    case Value::Kind::Increment: return;
    case Value::Kind::ArrayUnion:
    case Value::Kind::ArrayRemove:
        // Union and removal operands are validated as array elements, so they cannot hold
        // sentinels themselves.
        for (const Value &element : value.arrayValue())
            validateValue(element, context, false, true);
        return;
    case Value::Kind::Delete:
        // A deletion is allowed at any depth in a merge, since mergeInto recurses into nested
        // maps, but only at the top level of an update, since updated only looks at top-level
        // keys.
        if (context == Context::Replace || (context == Context::Update && !topLevel))
            invalid(QStringLiteral("a field can be deleted only at the top level of an update "
                                   "or in a set with merge"));
        return;
    default: invalid(QStringLiteral("a value of an unknown kind cannot be stored"));
    }
}

// With no numeric current value the operand itself is stored, for example incrementing a string
// field by 3 gives 3. Only integer plus integer stays integer; any double makes the sum a double,
// so 5 plus 2.5 gives 7.5.
Value addNumbers(const std::optional<Value> &current, const Value &operand)
{
    if (!current || !current->isNumber())
        return operand.isIntegerIncrement() ? Value(operand.integerValue())
                                            : Value(operand.doubleValue());
    if (current->isInteger() && operand.isIntegerIncrement()) {
        qint64 sum;
        if (!__builtin_add_overflow(current->integerValue(), operand.integerValue(), &sum))
            return Value(sum);
        // Like the hosted database, an overflowing integer sum saturates.
        return Value(operand.integerValue() > 0 ? std::numeric_limits<qint64>::max()
                                                : std::numeric_limits<qint64>::min());
    }
    return Value(current->numberValue() + operand.numberValue());
}

// Array union and removal match elements exactly, as the hosted database does: an integer never
// equals a double, -0.0 is not 0.0, and NaN equals NaN.
bool sameValue(const Value &a, const Value &b)
{
    // Differing kinds never match, so integer 1 and double 1.0 are different elements.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Value::Kind::Double: {
        const double x = a.doubleValue();
        const double y = b.doubleValue();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        // -0.0 and 0.0 compare equal with ==, so the sign bit is checked separately to keep them
        // apart.
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case Value::Kind::Array: {
        const Array &x = a.arrayValue();
        const Array &y = b.arrayValue();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i]))
                return false;
        }
        return true;
    }
    case Value::Kind::Map: {
        const Map &x = a.mapValue();
        const Map &y = b.mapValue();
        if (x.size() != y.size())
            return false;
        // The two maps are compared pair by pair in their iteration order, with keys and values
        // both required to match.
        for (auto i = x.cbegin(), j = y.cbegin(); i != x.cend(); ++i, ++j) {
            if (i.key() != j.key() || !sameValue(i.value(), j.value()))
                return false;
        }
        return true;
    }
    default: return Value::compare(a, b) == 0;
    }
}

bool containsValue(const Array &array, const Value &value)
{
    for (const Value &element : array) {
        if (sameValue(element, value))
            return true;
    }
    return false;
}

// A missing or non-array current value starts from an empty array. Duplicates among the operands
// collapse as well, because each element is tested against the growing result: [1] with [1, 2, 2]
// gives [1, 2].
Value unionOf(const std::optional<Value> &current, const Array &elements)
{
    Array result = current && current->isArray() ? current->arrayValue() : Array();
    for (const Value &element : elements) {
        if (!containsValue(result, element))
            result.append(element);
    }
    return Value(result);
}

// Every occurrence is removed, so [1, 2, 1] without [1] gives [2]. A missing or non-array current
// value gives an empty array.
Value withoutElements(const std::optional<Value> &current, const Array &elements)
{
    Array result;
    if (current && current->isArray()) {
        for (const Value &element : current->arrayValue()) {
            if (!containsValue(elements, element))
                result.append(element);
        }
    }
    return Value(result);
}

// Declared ahead because resolve and resolveMap call each other for nested maps.
Map resolveMap(const Map &data, const std::optional<Timestamp> &commitTime);

// The stored value that `value` produces over `current` (a field replaced as a whole).
Value resolve(const Value &value, const std::optional<Value> &current,
              const std::optional<Timestamp> &commitTime)
{
    switch (value.kind()) {
    // Without a commit time the sentinel becomes a default-constructed Value.
    case Value::Kind::ServerTimestamp: return commitTime ? Value(*commitTime) : Value();
    case Value::Kind::Increment: return addNumbers(current, value);
    case Value::Kind::ArrayUnion: return unionOf(current, value.arrayValue());
    case Value::Kind::ArrayRemove: return withoutElements(current, value.arrayValue());
    // A map replaced as a whole is resolved with no current value, so an increment inside it
    // stores just its operand.
    case Value::Kind::Map: return Value(resolveMap(value.mapValue(), commitTime));
    default: return value;
    }
}

Map resolveMap(const Map &data, const std::optional<Timestamp> &commitTime)
{
    Map result;
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        result.insert(result.cend(), it.key(), resolve(it.value(), std::nullopt, commitTime));
    return result;
}

std::optional<Value> fieldOf(const Map &map, const QString &key)
{
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : std::optional<Value>(it.value());
}

// Set with merge: maps combine deeply, an empty map is written as it is, other values replace.
void mergeInto(Map &target, const Map &data, const std::optional<Timestamp> &commitTime)
{
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const Value &value = it.value();
        // Removing a missing key does nothing.
        if (value.kind() == Value::Kind::Delete) {
            target.remove(it.key());
        } else if (value.isMap() && !value.mapValue().isEmpty()) {
            const std::optional<Value> existing = fieldOf(target, it.key());
            Map nested = existing && existing->isMap() ? existing->mapValue() : Map();
            mergeInto(nested, value.mapValue(), commitTime);
            target.insert(it.key(), Value(nested));
        } else {
            target.insert(it.key(), resolve(value, fieldOf(target, it.key()), commitTime));
        }
    }
}

// Checks the fields of one write at the top level and outside any array.
void validateFields(const Map &fields, Context context)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key().isEmpty())
            invalid(QStringLiteral("a field name must not be empty"));
        validateValue(it.value(), context, true, false);
    }
}

// The named fields changed as an update changes them.
Map updated(Map current, const Map &fields, const std::optional<Timestamp> &commitTime)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.value().kind() == Value::Kind::Delete)
            current.remove(it.key());
        else
            current.insert(it.key(), resolve(it.value(), fieldOf(current, it.key()), commitTime));
    }
    return current;
}

} // namespace

void validateWrites(const QList<Write> &writes)
{
    for (const Write &write : writes) {
        // Checked before the delete skip, so a delete also needs a document path.
        if (!write.document.isDocument())
            invalid(QStringLiteral("\"%1\" is not a document path").arg(write.document.toString()));
        const Context context = write.type == Write::Type::Update
                                    ? Context::Update
                                    : (write.merge ? Context::Merge : Context::Replace);
        // A delete carries no fields to check.
        if (write.type == Write::Type::Delete)
            continue;
        validateFields(write.data, context);
        // ifExists fields apply as an update, so deletions in them are allowed only at the top
        // level.
        if (write.type == Write::Type::CreateOrUpdate)
            validateFields(write.ifExists, Context::Update);
    }
}

// A plain set and a delete give the same result whatever is stored, so they need no read.
bool writeReadsCurrent(const Write &write)
{
    return write.type == Write::Type::Update || write.type == Write::Type::Create ||
           write.type == Write::Type::CreateOrUpdate ||
           (write.type == Write::Type::Set && write.merge);
}

// Wraps a known commit time for the general overload.
std::optional<Map> applyWrite(const Write &write, const std::optional<Map> &current,
                              const Timestamp &commitTime)
{
    return applyWrite(write, current, std::optional<Timestamp>(commitTime));
}

std::optional<Map> applyWrite(const Write &write, const std::optional<Map> &current,
                              const std::optional<Timestamp> &commitTime)
{
    switch (write.type) {
    case Write::Type::Delete: return std::nullopt;
    case Write::Type::Set: {
        if (!write.merge)
            return resolveMap(write.data, commitTime);
        // Merging into a missing document starts from an empty map.
        Map result = current.value_or(Map());
        mergeInto(result, write.data, commitTime);
        return result;
    }
    case Write::Type::Create:
        // Create throws AlreadyExists when the document is there, which fails the write.
        if (current)
            throw DbError(ErrorCode::AlreadyExists,
                          QStringLiteral("document already exists: ") + write.document.toString());
        return resolveMap(write.data, commitTime);
    case Write::Type::CreateOrUpdate:
        // An existing document gets the ifExists fields as an update; a missing one is created
        // from data.
        if (current)
            return updated(*current, write.ifExists, commitTime);
        return resolveMap(write.data, commitTime);
    case Write::Type::Update:
        // Update throws NotFound on a missing document rather than creating it.
        if (!current)
            throw DbError(ErrorCode::NotFound,
                          QStringLiteral("no document to update: ") + write.document.toString());
        return updated(*current, write.data, commitTime);
    }
    // Reached only by a write type outside the cases above, which then yields no data.
    return std::nullopt;
}

} // namespace zelvanor::docdb::sqlite
