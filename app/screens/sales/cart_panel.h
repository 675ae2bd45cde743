#pragma once

#include "app/models/invoice.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zelvanor {

class CircularProgress;
class SalesScreenState;

namespace sales {

class CustomerField;
class PaymentMethodSelector;

// The cart panel: the header with the unit count, the lines with their minus and plus, the
// customer card, the total and the checkout button. It draws the state and forwards input, so
// the side panel and the compact layout's sheet can show it at the same time.
class CartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CartPanel(SalesScreenState &state, QWidget *parent = nullptr);

    QLabel *countPill() const { return m_pill; }
    QLabel *debtValue() const { return m_debtValue; }
    QWidget *debtRow() const { return m_debtRow; }
    QLabel *totalValue() const { return m_totalValue; }
    QLabel *emptyNote() const { return m_emptyNote; }
    QPushButton *checkoutButton() const { return m_checkout; }
    CustomerField *nameField() const { return m_name; }
    CustomerField *phoneField() const { return m_phone; }
    CustomerField *receivedField() const { return m_received; }
    PaymentMethodSelector *paymentSelector() const { return m_payment; }
    // The minus and plus of line `line`, in cart order.
    QPushButton *qtyButton(int line, bool plus) const;

signals:
    void checkoutPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildCustomerCard();
    QWidget *buildFooter();
    QWidget *buildLine(int line);
    void refresh();
    void rebuildLines();
    void placeSpinner();

    SalesScreenState &m_state;
    QLabel *m_pill = nullptr;
    QWidget *m_linesBox = nullptr;
    QVBoxLayout *m_linesLayout = nullptr;
    QLabel *m_emptyNote = nullptr;
    CustomerField *m_name = nullptr;
    CustomerField *m_phone = nullptr;
    CustomerField *m_received = nullptr;
    PaymentMethodSelector *m_payment = nullptr;
    QWidget *m_debtRow = nullptr;
    QLabel *m_debtValue = nullptr;
    QLabel *m_totalValue = nullptr;
    QPushButton *m_checkout = nullptr;
    CircularProgress *m_spinner = nullptr;
    QList<QPair<QPushButton *, QPushButton *>> m_qtyButtons;
    QList<InvoiceItem> m_shownLines;
};

} // namespace sales
} // namespace zelvanor
