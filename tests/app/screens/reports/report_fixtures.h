/*
 * Small helpers that build local date-times and minimal `Invoice`, `DebtPayment` and `Customer`
 * values for the report tests, each setting only the fields those tests read.
 */
#pragma once

#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/invoice.h"

#include <QDateTime>

#include <optional>

namespace zelvanor::testing {

// Local date-times written as "2026-08-05 14:30".
inline QDateTime at(const char *text)
{
    // Text in any other format yields an invalid `QDateTime`.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A one-line sale: qty x price, paid in part or whole, by a method.
inline Invoice sale(std::optional<QDateTime> when, double total, double paid = -1,
                    PaymentMethod method = PaymentMethod::cash, const QString &item = "راوتر",
                    double cost = 0)
{
    Invoice invoice;
    invoice.total = total;
    // A negative `paid` means fully paid: `sale(t, 300)` has 300 paid, while `paid = 0` leaves all
    // 300 owed.
    invoice.paidAmount = paid < 0 ? total : paid;
    invoice.paymentMethod = method;
    // One item row is built from id "p", the item name, the total, the cost and 1.
    invoice.items = {{"p", item, total, cost, 1}};
    invoice.createdAt = when;
    return invoice;
}

inline DebtPayment payment(std::optional<QDateTime> when, double amount)
{
    DebtPayment p;
    p.customerId = QStringLiteral("c");
    p.customerName = QStringLiteral("زبون");
    p.amount = amount;
    p.createdAt = when;
    return p;
}

inline Customer customer(const QString &name, const QString &phone, double debt)
{
    Customer c;
    // The id is set to the phone number.
    c.id = phone;
    c.name = name;
    c.phone = phone;
    c.debt = debt;
    return c;
}

} // namespace zelvanor::testing
