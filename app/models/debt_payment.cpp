/*
 * Maps a payment's customer id and name, amount and time to and from a document; the document id
 * is not kept.
 */
#include "app/models/debt_payment.h"

#include "app/models/record_fields.h"

namespace zelvanor {

DebtPayment DebtPayment::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    DebtPayment payment;
    payment.customerId = fields::text(data, QStringLiteral("customerId"));
    payment.customerName = fields::text(data, QStringLiteral("customerName"));
    payment.amount = fields::number(data, QStringLiteral("amount"));
    payment.createdAt = fields::optionalTime(data, QStringLiteral("createdAt"));
    return payment;
}

// createdAt is not taken from the payment: every write sends the server's timestamp.
docdb::Map DebtPayment::toDoc() const
{
    return {
        {QStringLiteral("customerId"), customerId},
        {QStringLiteral("customerName"), customerName},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
