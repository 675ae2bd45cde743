/*
 * Turns one queued write into the service's write message. A delete becomes a delete of the
 * document name; anything else becomes a document update whose fields, update mask, preconditions
 * and field transforms come from the write's data. encodeMap walks the data once: it fills the
 * document's fields and collects, in one shared EncodedFields, the paths of written leaves,
 * deleted fields and transform sentinels. encodeWrite then chooses the mask and precondition by
 * the write's type and appends one transform per collected sentinel.
 */
#include "plugins/document_db/engines/firestore/write_encoder.h"

#include "plugins/document_db/error.h"

namespace zelvanor::docdb::firestore {

namespace {

using FieldPath = QStringList;

struct EncodedFields
{
    bool nestedDeletesAllowed = false; // only a merge may delete inside a map
    google::protobuf::Map<std::string, v1::Value> fields;
    QList<FieldPath> leaves;  // every written or deleted leaf, for a merge's mask
    QList<FieldPath> deletes; // fields removed by the delete sentinel
    // Sentinel values with their full paths, turned into update transforms only after every field
    // is encoded.
    QList<std::pair<FieldPath, Value>> transforms;
};

bool isTransform(Value::Kind kind)
{
    return kind == Value::Kind::ServerTimestamp || kind == Value::Kind::Increment ||
           kind == Value::Kind::ArrayUnion || kind == Value::Kind::ArrayRemove;
}

// Splits a map into plain fields and sentinels, keeping the path of each sentinel.
void encodeMap(const Map &map, const FieldPath &prefix,
               google::protobuf::Map<std::string, v1::Value> &fields, EncodedFields &out)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        FieldPath path = prefix;
        path.append(it.key());
        const Value &value = it.value();
        if (isTransform(value.kind())) {
            out.transforms.append({path, value});
        } else if (value.kind() == Value::Kind::Delete) {
            // An empty prefix marks a top-level field, so a top-level delete passes here for every
            // type and is judged later by encodeWrite.
            if (!prefix.isEmpty() && !out.nestedDeletesAllowed)
                throw DbError(ErrorCode::InvalidArgument,
                              QStringLiteral("a field inside a map is deleted only by a merge"));
            out.deletes.append(path);
            out.leaves.append(path);
        } else if (value.isMap() && !value.mapValue().isEmpty()) {
            const std::string key = it.key().toStdString();
            auto *nested = fields[key].mutable_map_value()->mutable_fields();
            encodeMap(value.mapValue(), path, *nested, out);
            // A map made only of sentinels is written by its transforms alone.
            if (nested->empty())
                fields.erase(key);
        } else {
            fields[it.key().toStdString()] = encodeValue(value);
            out.leaves.append(path);
        }
    }
}

void addTransform(v1::Write &write, const FieldPath &path, const Value &value)
{
    auto *transform = write.add_update_transforms();
    transform->set_field_path(encodeFieldPath(path));
    switch (value.kind()) {
    case Value::Kind::ServerTimestamp:
        transform->set_set_to_server_value(v1::DocumentTransform::FieldTransform::REQUEST_TIME);
        break;
    case Value::Kind::Increment:
        // An integer increment keeps an integer operand; any other increment is sent as a double.
        if (value.isIntegerIncrement())
            transform->mutable_increment()->set_integer_value(value.integerValue());
        else
            transform->mutable_increment()->set_double_value(value.doubleValue());
        break;
    case Value::Kind::ArrayUnion:
        *transform->mutable_append_missing_elements() =
            encodeValue(Value(value.arrayValue())).array_value();
        break;
    case Value::Kind::ArrayRemove:
        *transform->mutable_remove_all_from_array() =
            encodeValue(Value(value.arrayValue())).array_value();
        break;
    // encodeMap collects only the four transform kinds, so no other kind reaches this switch.
    default: break;
    }
}

} // namespace

v1::Write encodeWrite(const ResourceNames &names, const Write &write)
{
    v1::Write out;
    const std::string name = names.documentName(write.document);
    if (write.type == Write::Type::Delete) {
        out.set_delete_(name);
        return out;
    }

    EncodedFields encoded;
    encoded.nestedDeletesAllowed = write.type == Write::Type::Set && write.merge;
    auto *document = out.mutable_update();
    document->set_name(name);
    encodeMap(write.data, {}, *document->mutable_fields(), encoded);

    // A create-or-update goes out as its create (see create_or_update.h).
    const bool creates =
        write.type == Write::Type::Create || write.type == Write::Type::CreateOrUpdate;
    // A plain set without merge replaces the whole document, so it gets no update mask, and a
    // delete sentinel anywhere in its data is refused.
    const bool replaces = creates || (write.type == Write::Type::Set && !write.merge);
    if (replaces) {
        if (!encoded.deletes.isEmpty())
            throw DbError(ErrorCode::InvalidArgument,
                          QStringLiteral("deleting a field needs a merge or an update"));
        if (creates)
            out.mutable_current_document()->set_exists(false);
    } else if (write.type == Write::Type::Set) {
        // Only the collected leaves are masked, so a merge of {a: {b: 1}} touches a.b and leaves
        // a's other keys as they were; transform paths stay out of the mask.
        auto *mask = out.mutable_update_mask();
        for (const FieldPath &leaf : encoded.leaves)
            mask->add_field_paths(encodeFieldPath(leaf));
    } else {
        // An update replaces each named top-level field whole.
        auto *mask = out.mutable_update_mask();
        // Keys holding only a transform stay out of the mask. A top-level delete sentinel is not a
        // transform, so its key is masked while absent from the fields.
        for (auto it = write.data.cbegin(); it != write.data.cend(); ++it) {
            if (!isTransform(it.value().kind()))
                mask->add_field_paths(encodeFieldPath({it.key()}));
        }
        out.mutable_current_document()->set_exists(true);
    }
    // Transforms go after the fields and mask, one per sentinel, in the order encodeMap met them.
    for (const auto &[path, value] : encoded.transforms)
        addTransform(out, path, value);
    return out;
}

} // namespace zelvanor::docdb::firestore
