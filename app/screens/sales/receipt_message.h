#pragma once

#include "app/models/invoice.h"

#include <QString>

namespace zelvanor::sales {

// The receipt text sent by WhatsApp: the shop's name, the lines, the total, the amount
// received and, for a credit sale, what stays as debt. Nothing else (no date, customer,
// seller or payment method); no line feed after the last line.
QString buildReceiptMessage(const Invoice &invoice, const QString &storeName);

} // namespace zelvanor::sales
