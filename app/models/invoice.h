#pragma once

#include "plugins/document_db/snapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

// Stored by name, in this order; anything else reads as cash.
enum class PaymentMethod { cash, masterCard, zainCash };

QString paymentMethodName(PaymentMethod method);
PaymentMethod paymentMethodFromString(const std::optional<QString> &text);

// One line of an invoice, as sold: name and prices are those of the moment of the sale.
struct InvoiceItem
{
    QString productId;
    QString name;
    double price = 0; // unit sale price
    double cost = 0;  // unit cost
    qint64 qty = 0;

    static InvoiceItem fromMap(const docdb::Map &map);
    docdb::Map toMap() const;

    bool operator==(const InvoiceItem &) const = default;
};
size_t qHash(const InvoiceItem &item, size_t seed = 0);

// A sale (stores/{storeId}/invoices); never changed after it is written, keeps no id.
struct Invoice
{
    QList<InvoiceItem> items;
    double total = 0;
    double paidAmount = 0; // reads as total when not stored
    PaymentMethod paymentMethod = PaymentMethod::cash;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> soldByName;
    std::optional<QDateTime> createdAt; // none until the server has confirmed the write

    // What is still owed; an overpaid sale owes nothing.
    double debtAmount() const;
    bool isCredit() const { return debtAmount() > 0; }
    double profit() const;
    // The share of the profit already paid for, in proportion to paidAmount / total (0..1).
    double realizedProfit() const;

    static Invoice fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
