/*
 * Rejects, with an invalid-argument DbError, any write or query whose text holds a UTF-16
 * surrogate without its partner. isWellFormedText scans one string. The private requireWellFormed
 * overloads walk a Map's keys and values, descend into arrays (union and remove sentinels
 * included) and nested maps, and check a Path through its string form. The two public entry points
 * pass each Write, or the query's parts, through these checks and stop at the first offending
 * text.
 */
#include "plugins/document_db/well_formed_text.h"

#include "plugins/document_db/error.h"

namespace zelvanor::docdb {

namespace {

// The message names only where the fault sits; the offending text itself is not quoted back.
[[noreturn]] void refuse(const QString &where)
{
    throw DbError(
        ErrorCode::InvalidArgument,
        QStringLiteral("%1 holds a lone UTF-16 surrogate, which cannot be stored").arg(where));
}

// Declared ahead because the Map and Value overloads call each other for nested maps.
void requireWellFormed(const Value &value, const QString &field);

void requireWellFormed(const Map &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!isWellFormedText(it.key()))
            refuse(QStringLiteral("a field name"));
        requireWellFormed(it.value(), it.key());
    }
}

// field is the enclosing field name, kept for every array element so the message can point at it;
// kinds this switch does not list pass unchecked.
void requireWellFormed(const Value &value, const QString &field)
{
    switch (value.kind()) {
    case Value::Kind::String:
        if (!isWellFormedText(value.stringValue()))
            refuse(QStringLiteral("the text of field \"%1\"").arg(field));
        break;
    case Value::Kind::Array:
    case Value::Kind::ArrayUnion:
    case Value::Kind::ArrayRemove:
        for (const Value &element : value.arrayValue())
            requireWellFormed(element, field);
        break;
    case Value::Kind::Map:
        requireWellFormed(value.mapValue());
        break;
    default:
        break;
    }
}

void requireWellFormed(const Path &path)
{
    if (!isWellFormedText(path.toString()))
        refuse(QStringLiteral("a document path"));
}

} // namespace

bool isWellFormedText(const QString &text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // Example: "a" followed by a high and a low half passes, because ++i steps over the pair.
        // A high half at the end of the text fails, and so does a low half with no high half
        // before it.
        if (c.isHighSurrogate()) {
            if (i + 1 >= size || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

void requireWellFormedTexts(const QList<Write> &writes)
{
    // ifExists is checked for every write, whatever its type.
    for (const Write &write : writes) {
        requireWellFormed(write.document);
        requireWellFormed(write.data);
        requireWellFormed(write.ifExists);
    }
}

void requireWellFormedTexts(const QuerySpec &query)
{
    requireWellFormed(query.collection);
    for (const FieldFilter &filter : query.filters) {
        if (!isWellFormedText(filter.field))
            refuse(QStringLiteral("a field name"));
        requireWellFormed(filter.value, filter.field);
    }
}

} // namespace zelvanor::docdb
