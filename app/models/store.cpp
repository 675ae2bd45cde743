/*
 * Converts a shop between its stores document and the Store struct.
 */
#include "app/models/store.h"

#include "app/models/record_fields.h"

namespace zelvanor {

Store Store::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    Store store;
    store.id = document.id();
    store.storeName = fields::text(data, QStringLiteral("storeName"));
    store.ownerName = fields::text(data, QStringLiteral("ownerName"));
    store.managerUsername = fields::text(data, QStringLiteral("managerUsername"));
    store.ownerPhone = fields::text(data, QStringLiteral("ownerPhone"));
    store.email = fields::text(data, QStringLiteral("email"));
    store.whatsapp = fields::text(data, QStringLiteral("whatsapp"));
    return store;
}

docdb::Map Store::toDoc(const QString &createdBy) const
{
    // The id is not written because it is the document's id. createdAt is left to the server's
    // clock at write time.
    return {
        {QStringLiteral("storeName"), storeName},
        {QStringLiteral("ownerName"), ownerName},
        {QStringLiteral("managerUsername"), managerUsername},
        {QStringLiteral("ownerPhone"), ownerPhone},
        {QStringLiteral("email"), email},
        {QStringLiteral("whatsapp"), whatsapp},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
        {QStringLiteral("createdBy"), createdBy},
    };
}

} // namespace zelvanor
