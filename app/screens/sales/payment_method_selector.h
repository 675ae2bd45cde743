#pragma once

#include "app/models/invoice.h"

#include <QAbstractButton>
#include <QWidget>

namespace zelvanor::sales {

// One payment-method tile: icon over label, violet when chosen, grey otherwise.
class PaymentMethodTile : public QAbstractButton
{
    Q_OBJECT
public:
    PaymentMethodTile(PaymentMethod method, QWidget *parent = nullptr);
    PaymentMethod method() const { return m_method; }
    QSize sizeHint() const override { return {90, 58}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaymentMethod m_method;
};

// The row of the three payment-method tiles, in the order cash, MasterCard, Zain Cash.
class PaymentMethodSelector : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentMethodSelector(QWidget *parent = nullptr);

    void setMethod(PaymentMethod method);
    PaymentMethodTile *tile(PaymentMethod method) const;

signals:
    void methodChosen(zelvanor::PaymentMethod method);

private:
    QList<PaymentMethodTile *> m_tiles;
};

} // namespace zelvanor::sales
