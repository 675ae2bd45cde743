#pragma once

#include "app/models/invoice.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zelvanor::debtdetails {

// The debt details dialog's texts and order.

// The credit invoices oldest first; an invoice not yet dated counts as the earliest.
QList<Invoice> oldestFirst(QList<Invoice> invoices);
// "2026-08-09 - 02:05 م" in local time; "-" without a date.
QString fmtDateTime(const std::optional<QDateTime> &time);
// The invoice's lines, each "<name> × <qty>", joined by "، ".
QString linesText(const Invoice &invoice);

} // namespace zelvanor::debtdetails
