/*
 * Lays out items at their size hints in lines that wrap when the width runs out, mirroring for a
 * right-to-left parent. Items live in m_items, which the layout owns and the destructor deletes.
 * arrange does the work for both setGeometry and heightForWidth. It groups the visible items into
 * lines by width, then walks the lines, placing items only when apply is set, and returns the
 * height the lines take.
 */
#include "app/widgets/flow_layout.h"

#include <QWidget>

namespace zelvanor {

FlowLayout::FlowLayout(int spacing, QWidget *parent) : QLayout(parent)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // Out-of-range indexes give nullptr, which QLayout treats as no item.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Since lines wrap, the minimum is only the largest minimum of any single item, hidden ones
    // included.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line of everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        // Hidden items take neither width nor a gap.
        if (item->isEmpty())
            continue;
        width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // The direction comes from the parent widget; without one the items run left to right.
    const bool rtl = parentWidget() ? parentWidget()->isRightToLeft() : false;
    const int gap = spacing();

    // Lines of items, each filled while the next item still fits.
    struct Line
    {
        QList<QLayoutItem *> items;
        int height = 0;
    };
    QList<Line> lines(1);
    int used = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int needed = (used > 0 ? gap : 0) + hint.width();
        // The first item of a line never wraps, so a too-wide item gets a line to itself. Example:
        // width 300, gap 10, items of 200 and 120; used is 200, needed is 130, and 330 > 300
        // starts a new line.
        if (used > 0 && used + needed > area.width()) {
            lines.append(Line{});
            used = 0;
        }
        used += used > 0 ? gap + hint.width() : hint.width();
        lines.last().items.append(item);
        lines.last().height = qMax(lines.last().height, hint.height());
    }

    int y = area.top();
    for (const Line &line : std::as_const(lines)) {
        if (line.items.isEmpty())
            continue;
        int x = 0;
        for (QLayoutItem *item : line.items) {
            const QSize hint = item->sizeHint();
            // Widths are clamped to the area so an oversized item does not run past it.
            const int width = qMin(hint.width(), area.width());
            if (apply) {
                // In right to left, x counts from one past the right edge: with an area from 0 to
                // 299 and a first item 100 wide, left is 200.
                const int left = rtl ? area.right() + 1 - x - width : area.left() + x;
                // Centring example: line height 40 and item height 30 give down = 5.
                const int down = m_atTop ? 0 : (line.height - hint.height()) / 2;
                item->setGeometry(QRect(left, y + down, width, hint.height()));
            }
            x += width + gap;
        }
        y += line.height + gap;
    }
    // y ends with one gap too many after the last line, so it is taken off. With no visible items
    // y stays at the top and qMax keeps the height at 0 before the margins are added back.
    return qMax(0, y - gap - area.top()) + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace zelvanor
