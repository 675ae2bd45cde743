#pragma once

#include "app/models/debt_payment.h"
#include "app/models/invoice.h"

#include <QList>
#include <QWidget>

namespace zelvanor {

// A debt payment in today's feed: its time, a teal tile with a tick, the customer's name over
// "تسديد دين", a teal pill "تسديد", the amount in teal and an information icon. A tap opens the
// payment's details with the customer's credit sales (handed in, matched by name). Presses
// shrink it slightly.
class PaymentRow : public QWidget
{
    Q_OBJECT
public:
    PaymentRow(const DebtPayment &payment, QList<Invoice> creditInvoices,
               QWidget *parent = nullptr);

    const DebtPayment &payment() const { return m_payment; }
    const QList<Invoice> &creditInvoices() const { return m_creditInvoices; }
    QString nameText() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DebtPayment m_payment;
    QList<Invoice> m_creditInvoices;
};

} // namespace zelvanor
