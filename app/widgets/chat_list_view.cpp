/*
 * A message list that keeps the bubble delegate's guessed row heights out of sight. Whenever the
 * view scrolls or resizes, it measures the rows in view and twelve beyond each edge, then lays the
 * items out again. It corrects the scroll position so the visible content does not jump.
 * m_measuring stops the scroll-bar changes this causes from starting another pass.
 */
#include "app/widgets/chat_list_view.h"

#include "app/widgets/chat_bubble_delegate.h"
#include "app/widgets/thin_scroll_area.h"

#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <optional>

namespace zelvanor {

namespace {

// Rows measured beyond each edge of the view, so scrolling meets measured rows.
constexpr int kRowsAround = 12;

} // namespace

ChatListView::ChatListView(QWidget *parent)
    : QListView(parent), m_bubbles(new ChatBubbleDelegate(this))
{
    setItemDelegate(m_bubbles);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    makeThinScrollBar(this, 8, 6);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { measureNearView(); });
}

std::optional<int> ChatListView::measureRows(int first, int last, int anchor)
{
    bool changed = false;
    int grownAbove = 0;
    // Clamped to real rows, so the margins may reach past either end.
    for (int row = std::max(first, 0); row <= last && row < model()->rowCount(); ++row) {
        const int change = m_bubbles->measure(model()->index(row, 0));
        changed = changed || change != 0;
        if (row < anchor)
            grownAbove += change;
    }
    // Only growth above the anchor row moves what the view shows. nullopt means no row changed.
    return changed ? std::optional(grownAbove) : std::nullopt;
}

void ChatListView::measureNearView()
{
    // Re-entry guard: doItemsLayout and setValue below emit valueChanged, which calls this again.
    if (m_measuring || !model() || model()->rowCount() == 0)
        return;
    m_measuring = true;
    QScrollBar *bar = verticalScrollBar();
    // A few rounds at most: rows that shrank can bring unmeasured ones into the view.
    for (int round = 0; round < 4; ++round) {
        const bool atEnd = bar->value() == bar->maximum();
        const QModelIndex top = indexAt(QPoint(1, 0));
        const QModelIndex bottom = indexAt(QPoint(1, viewport()->height() - 1));
        const int first = top.isValid() ? top.row() : 0;
        const int last = bottom.isValid() ? bottom.row() : model()->rowCount() - 1;
        const std::optional<int> grownAbove =
            measureRows(first - kRowsAround, last + kRowsAround, first);
        if (!grownAbove)
            break;
        const int value = bar->value();
        doItemsLayout();
        // At the bottom the view stays at the bottom. Otherwise it shifts by the growth above, so
        // rows above that grew 30 px turn a value of 500 into 530.
        bar->setValue(atEnd ? bar->maximum() : value + *grownAbove);
    }
    m_measuring = false;
}

// From the last row up, until a view's height and the margin are measured.
void ChatListView::measureEnd()
{
    const int rows = model() ? model()->rowCount() : 0;
    int height = 0;
    int first = rows;
    // A view's height plus 200 px, so the last screen and a margin above it are measured.
    const int needed = viewport()->height() + 200;
    while (first > 0 && height < needed) {
        --first;
        const QModelIndex index = model()->index(first, 0);
        m_bubbles->measure(index);
        height += m_bubbles->sizeHint(QStyleOptionViewItem(), index).height();
    }
}

void ChatListView::jumpToEnd()
{
    // Keeps scrollToBottom's scroll-bar change from starting a measuring pass before the end is
    // laid out.
    m_measuring = true;
    measureEnd();
    doItemsLayout();
    scrollToBottom();
    m_measuring = false;
    measureNearView();
}

void ChatListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // A new width can change the wrap width, which empties the delegate's cache, so the rows near
    // the view are measured again.
    measureNearView();
}

} // namespace zelvanor
