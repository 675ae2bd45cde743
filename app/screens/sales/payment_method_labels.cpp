/*
 * Maps each payment method to the label every screen shows and gives the order the tiles list the
 * three methods in.
 */
#include "app/screens/sales/payment_method_labels.h"

namespace zelvanor {

QString paymentMethodLabel(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::cash:
        return QStringLiteral("نقد");
    case PaymentMethod::masterCard:
        return QStringLiteral("ماستر كارد");
    case PaymentMethod::zainCash:
        return QStringLiteral("زين كاش");
    }
    // A value outside the three cases falls back to the cash label.
    return QStringLiteral("نقد");
}

QList<PaymentMethod> paymentMethodsInOrder()
{
    return {PaymentMethod::cash, PaymentMethod::masterCard, PaymentMethod::zainCash};
}

} // namespace zelvanor
