/*
 * Converts between the library's values and the service's protobuf values. It also builds the
 * database's resource names, decodes a served document into a snapshot and writes field paths in
 * the service's syntax. encodeValue recurses through arrays and maps and refuses sentinels.
 * decodeValue and decodeFields recurse the other way, turning wire types that have no local kind
 * into plain ones. ResourceNames keeps the database and documents-root prefixes that document
 * names are built from and stripped back to paths.
 */
#include "plugins/document_db/engines/firestore/value_codec.h"

#include "plugins/document_db/error.h"

#include <QRegularExpression>

namespace zelvanor::docdb::firestore {

namespace {

std::string utf8(const QString &text)
{
    // toStdString yields UTF-8, which is the encoding protobuf string fields carry.
    return text.toStdString();
}

} // namespace

v1::Value encodeValue(const Value &value)
{
    v1::Value out;
    switch (value.kind()) {
    case Value::Kind::Null: out.set_null_value(google::protobuf::NULL_VALUE); break;
    case Value::Kind::Boolean: out.set_boolean_value(value.booleanValue()); break;
    case Value::Kind::Integer: out.set_integer_value(value.integerValue()); break;
    case Value::Kind::Double: out.set_double_value(value.doubleValue()); break;
    case Value::Kind::Timestamp: {
        auto *ts = out.mutable_timestamp_value();
        ts->set_seconds(value.timestampValue().seconds);
        ts->set_nanos(value.timestampValue().nanos);
        break;
    }
    case Value::Kind::String: out.set_string_value(utf8(value.stringValue())); break;
    case Value::Kind::Bytes:
        // The size is passed explicitly, so bytes past an embedded zero are kept.
        out.set_bytes_value(value.bytesValue().constData(), size_t(value.bytesValue().size()));
        break;
    case Value::Kind::Array: {
        auto *array = out.mutable_array_value();
        for (const Value &element : value.arrayValue()) {
            // A sentinel inside an array is refused here with its own message. One nested in a map
            // reaches the default case through the recursive call.
            if (element.isSentinel())
                throw DbError(ErrorCode::InvalidArgument,
                              QStringLiteral("arrays cannot hold special write values"));
            *array->add_values() = encodeValue(element);
        }
        break;
    }
    case Value::Kind::Map: {
        auto *fields = out.mutable_map_value()->mutable_fields();
        const Map &map = value.mapValue();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            (*fields)[utf8(it.key())] = encodeValue(it.value());
        break;
    }
    // Any kind not listed above, a sentinel among them, has no wire value, so it throws
    // InvalidArgument.
    default:
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("a special write value where a plain value belongs"));
    }
    return out;
}

Map decodeFields(const google::protobuf::Map<std::string, v1::Value> &fields)
{
    Map map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromStdString(key), decodeValue(value));
    return map;
}

Value decodeValue(const v1::Value &value)
{
    switch (value.value_type_case()) {
    case v1::Value::kBooleanValue: return Value(value.boolean_value());
    case v1::Value::kIntegerValue: return Value(qint64(value.integer_value()));
    case v1::Value::kDoubleValue: return Value(value.double_value());
    case v1::Value::kTimestampValue:
        return Value(Timestamp{value.timestamp_value().seconds(), value.timestamp_value().nanos()});
    case v1::Value::kStringValue: return Value(QString::fromStdString(value.string_value()));
    case v1::Value::kBytesValue:
        return Value(QByteArray(value.bytes_value().data(), qsizetype(value.bytes_value().size())));
    // A reference decodes to its full resource name as a plain string, so afterwards it cannot be
    // told apart from a string value.
    case v1::Value::kReferenceValue: return Value(QString::fromStdString(value.reference_value()));
    // A geo point becomes a two-field map, so it will be re-encoded as a map and not as a geo
    // point.
    case v1::Value::kGeoPointValue:
        return Value(Map{{QStringLiteral("latitude"), Value(value.geo_point_value().latitude())},
                         {QStringLiteral("longitude"), Value(value.geo_point_value().longitude())}});
    case v1::Value::kArrayValue: {
        Array array;
        array.reserve(value.array_value().values_size());
        for (const auto &element : value.array_value().values())
            array.append(decodeValue(element));
        return Value(array);
    }
    case v1::Value::kMapValue: return Value(decodeFields(value.map_value().fields()));
    // A null value, and any case not listed, decodes to a default-constructed Value.
    default: return Value();
    }
}

// Project "p" and database "d" give "projects/p/databases/d" and
// "projects/p/databases/d/documents".
ResourceNames::ResourceNames(const QString &projectId, const QString &databaseId)
    : m_database("projects/" + utf8(projectId) + "/databases/" + utf8(databaseId)),
      m_documentsRoot(m_database + "/documents")
{
}

std::string ResourceNames::documentName(const Path &document) const
{
    return m_documentsRoot + "/" + utf8(document.toString());
}

std::string ResourceNames::queryParent(const Path &collection) const
{
    // A top-level collection's parent path is empty, so its query runs under the documents root. A
    // collection below a document runs under that document's name.
    const Path parent = collection.parent();
    return parent.isEmpty() ? m_documentsRoot : documentName(parent);
}

Path ResourceNames::pathOf(const std::string &documentName) const
{
    const std::string prefix = m_documentsRoot + "/";
    // Names outside this database's documents root throw Internal instead of being misread as
    // paths. A name shorter than the prefix also fails the comparison.
    if (documentName.compare(0, prefix.size(), prefix) != 0)
        throw DbError(ErrorCode::Internal,
                      QStringLiteral("unexpected document name ") +
                          QString::fromStdString(documentName));
    return Path::parse(QString::fromStdString(documentName.substr(prefix.size())));
}

DocumentSnapshot decodeDocument(const ResourceNames &names, const v1::Document &document)
{
    DocumentSnapshot snapshot;
    snapshot.path = names.pathOf(document.name());
    // Snapshots built from a served document always exist; only its fields and update time are
    // taken.
    snapshot.exists = true;
    snapshot.data = decodeFields(document.fields());
    snapshot.updateTime = {document.update_time().seconds(), document.update_time().nanos()};
    return snapshot;
}

std::string encodeFieldPath(const QStringList &segments)
{
    // Segments matching this identifier pattern go out bare. Any other segment is backquoted, so
    // "a.b" becomes `a.b`, "x`y" becomes `x\`y` and "1st" becomes `1st`.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    QStringList quoted;
    for (QString segment : segments) {
        if (!plain.match(segment).hasMatch()) {
            // Backslashes are doubled before backticks are escaped, so the backslash added in
            // front of each backtick is not doubled again.
            segment.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            segment.replace(QLatin1Char('`'), QStringLiteral("\\`"));
            segment = QLatin1Char('`') + segment + QLatin1Char('`');
        }
        quoted.append(segment);
    }
    return utf8(quoted.join(QLatin1Char('.')));
}

} // namespace zelvanor::docdb::firestore
