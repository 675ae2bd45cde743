#pragma once

#include <QLayout>
#include <QList>

namespace zelvanor {

// Items side by side at their size hints, wrapping onto further lines when the width does not
// suffice; `spacing` px between items and between lines. Lines start at the leading edge
// (the right in right to left); the items of a line are centred on it vertically, or set at its
// top with setItemsAtTop (cards of unequal height).
//
//   auto *row = new FlowLayout(10);
//   row->addWidget(fromButton);
//   row->addWidget(totalCard);
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(int spacing, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    void setItemsAtTop(bool atTop) { m_atTop = atTop; }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out in `rect` (when `apply`); returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    bool m_atTop = false;
};

} // namespace zelvanor
