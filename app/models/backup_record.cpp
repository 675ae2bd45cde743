/*
 * Reads a backup record's three counts and its time from a document map, and writes the counts
 * back with the server's timestamp.
 */
#include "app/models/backup_record.h"

#include "app/models/record_fields.h"

namespace zelvanor {

BackupRecord BackupRecord::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    BackupRecord record;
    record.id = document.id();
    record.productsCount = fields::integer(data, QStringLiteral("productsCount"));
    record.customersCount = fields::integer(data, QStringLiteral("customersCount"));
    record.invoicesCount = fields::integer(data, QStringLiteral("invoicesCount"));
    record.createdAt = fields::optionalTime(data, QStringLiteral("createdAt"));
    return record;
}

// createdAt is never taken from the record: the write asks the server to stamp its own time, so a
// time read back comes from the server.
docdb::Map BackupRecord::toDoc() const
{
    return {
        {QStringLiteral("productsCount"), productsCount},
        {QStringLiteral("customersCount"), customersCount},
        {QStringLiteral("invoicesCount"), invoicesCount},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
