/*
 * Converts invoices and their lines to and from document maps, and payment methods to and from
 * their stored names. It also derives what a sale still owes and the profit it made, both in whole
 * and as the share already paid. A read fails as a whole on any malformed line, and an unknown
 * payment method reads as cash. Writing keeps the lines in order and stamps createdAt with the
 * server's time.
 */
#include "app/models/invoice.h"

#include "app/models/record_fields.h"

#include <QHashFunctions>

#include <algorithm>

namespace zelvanor {

namespace {

// The methods tried in order when parsing; any other text, or none, falls back to cash.
constexpr PaymentMethod kPaymentMethods[] = {PaymentMethod::cash, PaymentMethod::masterCard,
                                             PaymentMethod::zainCash};

} // namespace

QString paymentMethodName(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::cash:
        return QStringLiteral("cash");
    case PaymentMethod::masterCard:
        return QStringLiteral("masterCard");
    case PaymentMethod::zainCash:
        return QStringLiteral("zainCash");
    }
    return QStringLiteral("cash");
}

PaymentMethod paymentMethodFromString(const std::optional<QString> &text)
{
    if (text) {
        for (PaymentMethod method : kPaymentMethods) {
            if (paymentMethodName(method) == *text)
                return method;
        }
    }
    return PaymentMethod::cash;
}

InvoiceItem InvoiceItem::fromMap(const docdb::Map &map)
{
    InvoiceItem item;
    item.productId = fields::text(map, QStringLiteral("productId"));
    item.name = fields::text(map, QStringLiteral("name"));
    item.price = fields::number(map, QStringLiteral("price"));
    item.cost = fields::number(map, QStringLiteral("cost"));
    item.qty = fields::integer(map, QStringLiteral("qty"));
    return item;
}

docdb::Map InvoiceItem::toMap() const
{
    return {
        {QStringLiteral("productId"), productId},
        {QStringLiteral("name"), name},
        {QStringLiteral("price"), price},
        {QStringLiteral("cost"), cost},
        {QStringLiteral("qty"), qty},
    };
}

size_t qHash(const InvoiceItem &item, size_t seed)
{
    // The product, its price and quantity tell lines apart well enough; equality checks the rest.
    return qHashMulti(seed, item.productId, item.price, item.qty);
}

double Invoice::debtAmount() const
{
    // E.g. a total of 100 with 130 paid gives max(0, -30) = 0.
    return std::max(0.0, total - paidAmount);
}

double Invoice::profit() const
{
    double sum = 0;
    for (const InvoiceItem &item : items)
        sum += (item.price - item.cost) * double(item.qty);
    return sum;
}

double Invoice::realizedProfit() const
{
    // Avoids dividing by zero and gives a sale with a zero or negative total no realized profit.
    if (total <= 0)
        return 0;
    // E.g. a profit of 40 on a total of 100 with 25 paid gives 40 × 0.25 = 10. Paying 130 still
    // counts only 40, because the ratio is clamped to 1.
    return profit() * std::clamp(paidAmount / total, 0.0, 1.0);
}

Invoice Invoice::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    Invoice invoice;
    const docdb::Array lines = fields::array(data, QStringLiteral("items"));
    invoice.items.reserve(lines.size());
    for (const docdb::Value &line : lines) {
        // A non-map line throws with the offending value's debug text, so one bad line fails the
        // whole invoice instead of being skipped.
        if (!line.isMap())
            throw fields::RecordReadError(
                QStringLiteral("an element of \"items\" holds %1, not a map")
                    .arg(line.debugString())
                    .toStdString());
        invoice.items.append(InvoiceItem::fromMap(line.mapValue()));
    }
    invoice.total = fields::number(data, QStringLiteral("total"));
    // total is read first because it is the fallback when paidAmount is not stored, and such a
    // sale then owes nothing.
    invoice.paidAmount = fields::number(data, QStringLiteral("paidAmount"), invoice.total);
    invoice.paymentMethod =
        paymentMethodFromString(fields::enumName(data, QStringLiteral("paymentMethod")));
    invoice.customerName = fields::optionalText(data, QStringLiteral("customerName"));
    invoice.customerPhone = fields::optionalText(data, QStringLiteral("customerPhone"));
    invoice.soldByName = fields::optionalText(data, QStringLiteral("soldByName"));
    invoice.createdAt = fields::optionalTime(data, QStringLiteral("createdAt"));
    return invoice;
}

docdb::Map Invoice::toDoc() const
{
    docdb::Array lines;
    lines.reserve(items.size());
    for (const InvoiceItem &item : items)
        lines.append(item.toMap());
    return {
        {QStringLiteral("items"), lines},
        {QStringLiteral("total"), total},
        {QStringLiteral("paidAmount"), paidAmount},
        {QStringLiteral("paymentMethod"), paymentMethodName(paymentMethod)},
        {QStringLiteral("customerName"), fields::orNull(customerName)},
        {QStringLiteral("customerPhone"), fields::orNull(customerPhone)},
        {QStringLiteral("soldByName"), fields::orNull(soldByName)},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
