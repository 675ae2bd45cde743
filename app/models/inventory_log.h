#pragma once

#include "plugins/document_db/snapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zelvanor {

// Stored by name, in this order; anything else reads as edited.
enum class InventoryLogType { added, restocked, edited, deleted };

QString inventoryLogTypeName(InventoryLogType type);
InventoryLogType inventoryLogTypeFromString(const std::optional<QString> &text);

// One change of stock in the shop's log (stores/{storeId}/inventoryLog); keeps no id.
struct InventoryLogEntry
{
    QString productId;
    QString productName; // at the time of the change
    InventoryLogType type = InventoryLogType::edited;
    std::optional<qint64> quantityDelta; // signed; must be stored as an integer
    std::optional<QString> note;
    std::optional<QDateTime> createdAt;

    static InventoryLogEntry fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
