#pragma once

#include "app/models/customer.h"
#include "app/models/invoice.h"

#include <QList>

class QWidget;

namespace zelvanor {

class AppDialogFrame;

// The debts screen's dialogs. `screen` is the debts screen: the dialogs lie over its window
// and the toasts shown from it outlive them. Each returns the open dialog (it deletes itself
// when closed).

// The debtor's balance and his credit invoices, oldest first, with a button to pay.
AppDialogFrame *showDebtDetailsDialog(QWidget *screen, const QString &storeId,
                                      const Customer &debtor, const QList<Invoice> &invoices);
// "المبلغ المستلم", proposed as the debt; "تأكيد" records it for the shop `storeId`. A write
// that fails leaves the dialog open with the typed amount and says so.
AppDialogFrame *showPaymentDialog(QWidget *screen, const QString &storeId, const Customer &debtor);

} // namespace zelvanor
