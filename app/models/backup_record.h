#pragma once

#include "plugins/document_db/snapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zelvanor {

// A dated statement of how many products, customers and invoices the shop held
// (stores/{storeId}/backups/{id}); no data is copied.
struct BackupRecord
{
    QString id;
    qint64 productsCount = 0;
    qint64 customersCount = 0;
    qint64 invoicesCount = 0;
    std::optional<QDateTime> createdAt;

    static BackupRecord fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
