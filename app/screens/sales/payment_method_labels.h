#pragma once

#include "app/models/invoice.h"

#include <QList>
#include <QString>

namespace zelvanor {

// What every screen shows for a payment method.
QString paymentMethodLabel(PaymentMethod method);
// The methods in the order the payment-method tiles show them.
QList<PaymentMethod> paymentMethodsInOrder();

} // namespace zelvanor
