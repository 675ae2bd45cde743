#pragma once

#include "app/models/customer.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace zelvanor {

// The payment dialog's rules: the amount it proposes, the check of the typed amount and the
// write.
namespace paymentform {

// The debt at the moment the dialog opens, as a whole number (1500.5 -> "1501").
QString startText(const Customer &debtor);
// "أدخل مبلغ صحيح" unless the text is a number above 0. No upper limit: paying more than the
// debt leaves a negative balance.
std::optional<QString> validateAmount(const QString &text);

// Shown in the dialog before the reason when the write fails: the payment is not recorded.
inline const QString kWriteFailed = QStringLiteral("ما تسجلت الدفعة: ");

// Records the payment (the debt lowered on the server and the payment, in one batch) for the
// shop `storeId`; the failure's short reason when it was not recorded.
QCoro::Task<std::optional<QString>> record(QString storeId, Customer debtor, double amount);

} // namespace paymentform

} // namespace zelvanor
