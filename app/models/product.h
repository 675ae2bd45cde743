#pragma once

#include "plugins/document_db/snapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zelvanor {

// One product of a shop's catalogue (stores/{storeId}/products/{id}).
struct Product
{
    QString id;
    QString name;
    QString category;
    double price = 0;    // sale price of one unit
    double cost = 0;     // cost of one unit
    qint64 quantity = 0; // may fall below 0: sales decrement it unchecked
    qint64 reorderLevel = 3;
    std::optional<QDateTime> createdAt;

    bool isLowOnStock() const { return quantity <= reorderLevel; }

    static Product fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
