/*
 * Turns an invoice into the plain-text receipt sent by message: a heading with the store name, one
 * line per item between separators, the total and amount paid, any remaining debt, and a
 * thank-you, all joined with newlines.
 */
#include "app/screens/sales/receipt_message.h"

#include "app/widgets/number_text.h"

#include <QStringList>

namespace zelvanor::sales {

QString buildReceiptMessage(const Invoice &invoice, const QString &storeName)
{
    const QString separator = QStringLiteral("---");
    QStringList lines;
    lines << QStringLiteral("وصل الشراء - ") + storeName << separator;
    for (const InvoiceItem &item : invoice.items) {
        // Each line's amount is computed here as unit price × quantity, so two at 1500 shows 3000,
        // rather than read from the invoice.
        lines << item.name + QStringLiteral(" × ") + QString::number(item.qty)
                     + QStringLiteral(" = ")
                     + moneyText(item.price * static_cast<double>(item.qty));
    }
    lines << separator;
    lines << QStringLiteral("الإجمالي: ") + moneyText(invoice.total);
    lines << QStringLiteral("المبلغ المستلم: ") + moneyText(invoice.paidAmount);
    // The remaining-debt line appears only for a credit sale.
    if (invoice.isCredit())
        lines << QStringLiteral("المتبقي كدين: ") + moneyText(invoice.debtAmount());
    lines << QStringLiteral("شكراً لتعاملكم معنا");
    return lines.join(QLatin1Char('\n'));
}

} // namespace zelvanor::sales
