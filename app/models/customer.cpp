/*
 * Maps a customer's name, phone, debt and credit-sale count to and from a document, with the id
 * taken from the document.
 */
#include "app/models/customer.h"

#include "app/models/record_fields.h"

namespace zelvanor {

Customer Customer::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    Customer customer;
    customer.id = document.id();
    customer.name = fields::text(data, QStringLiteral("name"));
    customer.phone = fields::text(data, QStringLiteral("phone"));
    customer.debt = fields::number(data, QStringLiteral("debt"));
    customer.ordersCount = fields::integer(data, QStringLiteral("ordersCount"));
    return customer;
}

// createdAt is written as the server's time but is never read back into Customer.
docdb::Map Customer::toDoc() const
{
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("debt"), debt},
        {QStringLiteral("ordersCount"), ordersCount},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
