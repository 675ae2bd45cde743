/*
 * Converts a catalogue product between its stored document and the Product struct, reading each
 * field through the shared field rules.
 */
#include "app/models/product.h"

#include "app/models/record_fields.h"

namespace zelvanor {

Product Product::fromDoc(const docdb::DocumentSnapshot &document)
{
    // Throws RecordReadError when the document does not exist. Absent or null fields take the
    // defaults below, and the reorder level defaults to 3.
    const docdb::Map &data = fields::requireData(document);
    Product product;
    product.id = document.id();
    product.name = fields::text(data, QStringLiteral("name"));
    product.category = fields::text(data, QStringLiteral("category"));
    product.price = fields::number(data, QStringLiteral("price"));
    product.cost = fields::number(data, QStringLiteral("cost"));
    product.quantity = fields::integer(data, QStringLiteral("quantity"));
    product.reorderLevel = fields::integer(data, QStringLiteral("reorderLevel"), 3);
    product.createdAt = fields::optionalTime(data, QStringLiteral("createdAt"));
    return product;
}

docdb::Map Product::toDoc() const
{
    // The id is not written because it is the document's id. createdAt is always the server's
    // write time, not this->createdAt.
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("category"), category},
        {QStringLiteral("price"), price},
        {QStringLiteral("cost"), cost},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("reorderLevel"), reorderLevel},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
