/*
 * Adds sales into one bucket per payment method plus credit, then turns the four into shares and
 * whole-percent labels.
 */
#include "app/models/payment_mix.h"

#include <cmath>

namespace zelvanor {

void PaymentMix::addSale(const Invoice &invoice)
{
    paidBy(invoice.paymentMethod) += invoice.paidAmount;
    credit += invoice.debtAmount();
}

double &PaymentMix::paidBy(PaymentMethod method)
{
    // Returns a reference so callers add in place; any value the switch does not name falls
    // through to cash.
    switch (method) {
    case PaymentMethod::masterCard:
        return masterCard;
    case PaymentMethod::zainCash:
        return zainCash;
    case PaymentMethod::cash:
        break;
    }
    return cash;
}

QList<double> PaymentMix::shares() const
{
    const double sum = paid() + credit;
    // A zero sum would divide by zero. For example, cash 40 and credit 60 give shares 0.4, 0, 0,
    // 0.6.
    if (sum == 0)
        return {0, 0, 0, 0};
    return {cash / sum, masterCard / sum, zainCash / sum, credit / sum};
}

QString PaymentMix::percentText(double share)
{
    return QString::number(std::llround(share * 100)) + QLatin1Char('%'); // halves away from zero
}

} // namespace zelvanor
