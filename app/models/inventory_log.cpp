/*
 * Converts stock-log entries to and from document maps, and log types to and from their stored
 * names. A missing or unrecognised type name reads as edited, so an entry never fails to read on
 * its type. The quantity change is read with optionalStrictInteger; it and the note are written as
 * null when absent.
 */
#include "app/models/inventory_log.h"

#include "app/models/record_fields.h"

namespace zelvanor {

namespace {

// The types tried in order when parsing a stored name; a type left out of this list would read
// back as edited.
constexpr InventoryLogType kTypes[] = {InventoryLogType::added, InventoryLogType::restocked,
                                       InventoryLogType::edited, InventoryLogType::deleted};

} // namespace

QString inventoryLogTypeName(InventoryLogType type)
{
    switch (type) {
    case InventoryLogType::added:
        return QStringLiteral("added");
    case InventoryLogType::restocked:
        return QStringLiteral("restocked");
    case InventoryLogType::edited:
        return QStringLiteral("edited");
    case InventoryLogType::deleted:
        return QStringLiteral("deleted");
    }
    // Only a value outside the named types gets here; it is stored as edited.
    return QStringLiteral("edited");
}

InventoryLogType inventoryLogTypeFromString(const std::optional<QString> &text)
{
    if (text) {
        for (InventoryLogType type : kTypes) {
            if (inventoryLogTypeName(type) == *text)
                return type;
        }
    }
    return InventoryLogType::edited;
}

InventoryLogEntry InventoryLogEntry::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    InventoryLogEntry entry;
    entry.productId = fields::text(data, QStringLiteral("productId"));
    entry.productName = fields::text(data, QStringLiteral("productName"));
    entry.type = inventoryLogTypeFromString(fields::enumName(data, QStringLiteral("type")));
    // Keeps the sign, so a removal of three units reads back as -3.
    entry.quantityDelta = fields::optionalStrictInteger(data, QStringLiteral("quantityDelta"));
    entry.note = fields::optionalText(data, QStringLiteral("note"));
    entry.createdAt = fields::optionalTime(data, QStringLiteral("createdAt"));
    return entry;
}

docdb::Map InventoryLogEntry::toDoc() const
{
    return {
        {QStringLiteral("productId"), productId},
        {QStringLiteral("productName"), productName},
        {QStringLiteral("type"), inventoryLogTypeName(type)},
        {QStringLiteral("quantityDelta"), fields::orNull(quantityDelta)},
        {QStringLiteral("note"), fields::orNull(note)},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
