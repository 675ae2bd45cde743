#pragma once

#include "app/models/debt_payment.h"
#include "app/models/invoice.h"

#include <QList>

class QWidget;

namespace zelvanor {

class AppDialogFrame;

// A debt payment's details, 420 px wide, "تفاصيل دين - " and the customer's name: the payment
// with its date and time, then the customer's credit sales oldest first, each with its date,
// time, total and lines (or "ما أكو فواتير دين مسجلة على هذا الزبون"). No buttons: a tap
// outside closes it. Shows the data of the moment it opened.
AppDialogFrame *showPaymentInfo(QWidget *context, const DebtPayment &payment,
                                QList<Invoice> creditInvoices);

} // namespace zelvanor
