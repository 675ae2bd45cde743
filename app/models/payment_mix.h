#pragma once

#include "app/models/invoice.h"

#include <QList>

namespace zelvanor {

// What a set of sales brought in by each way of paying, beside what they left owing: the four
// segments of the payment-methods cards, in their order (cash, MasterCard, Zain Cash, credit).
//
// A figure may add more to a method than sales paid in (e.g. debt payments counted as cash):
// `mix.paidBy(PaymentMethod::cash) += repaid;`.
struct PaymentMix
{
    double cash = 0;
    double masterCard = 0;
    double zainCash = 0;
    double credit = 0; // the part of the sales left unpaid

    // The invoice's paid amount to its own method and its debt to credit.
    void addSale(const Invoice &invoice);
    double &paidBy(PaymentMethod method);
    // What the sales brought in, credit left out.
    double paid() const { return cash + masterCard + zainCash; }

    QList<double> values() const { return {cash, masterCard, zainCash, credit}; }
    // Each value over the four's sum; all 0 when the sum is 0.
    QList<double> shares() const;
    // A share as a whole percent, "40%"; the four need not add up to 100.
    static QString percentText(double share);
};

} // namespace zelvanor
