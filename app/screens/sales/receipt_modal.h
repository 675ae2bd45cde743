#pragma once

#include "app/models/invoice.h"

#include <QWidget>

class QPushButton;
class QScrollArea;

namespace zelvanor::sales {

// The on-screen receipt: a darkened layer over the whole sales screen that takes every tap,
// with a card that pops in: the outcome, the customer, the lines, the figures and "تم".
class ReceiptModal : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxCardWidth = 360;
    static constexpr int kPopInMs = 300;

    ReceiptModal(const Invoice &invoice, QWidget *parent);

    QWidget *card() const { return m_card; }
    QPushButton *doneButton() const { return m_done; }
    QScrollArea *scrollArea() const { return m_scroll; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCard(const Invoice &invoice);
    void placeCard();

    QWidget *m_card;
    QPushButton *m_done;   // set while the card is built
    QWidget *m_body;       // likewise: the lines and figures above "تم"
    QScrollArea *m_scroll; // likewise
    bool m_popped = false;
};

} // namespace zelvanor::sales
