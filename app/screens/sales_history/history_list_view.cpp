/*
 * Supplies the history rows to a list view and paints each one by hand. HistoryListModel holds one
 * HistoryEntries value and resets the whole model whenever it gets a new one; its data offers only
 * the title, for display. HistoryRowDelegate reads the entries straight from the view's model, not
 * through index data, and fades and shifts each row by the view's entrance progress for that row.
 */
#include "app/screens/sales_history/history_list_view.h"

#include "app/screens/sales/sales_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/number_text.h"
#include "app/widgets/ui_font.h"

#include <QPainter>

namespace zelvanor {

namespace {

constexpr int kSide = 18;
constexpr int kTile = 40;
// AlignAbsolute makes Right and Left mean the physical sides whatever the layout direction: kStart
// puts text against the right, where the tile sits, and kEnd against the left, where the amount
// sits.
constexpr Qt::Alignment kStart = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kEnd = Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

void HistoryListModel::setEntries(HistoryEntries entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    // Only the root has rows; a valid parent would be a child level, which this flat list lacks.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_entries.title(index.row());
}

HistoryListView::HistoryListView(QWidget *parent)
    : RisingListView(&SalesHistoryScreenState::entranceDelayMs, parent)
{
    setObjectName(QStringLiteral("historyList"));
    setHoverEnabled(false); // rows are not tappable
    setModel(&m_model);
    setItemDelegate(new HistoryRowDelegate(this));
}

HistoryRowDelegate::HistoryRowDelegate(HistoryListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Every row has the fixed kRowHeight; the width here is a nominal 100.
    return QSize(100, HistoryListView::kRowHeight);
}

void HistoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const int row = index.row();
    const HistoryEntries &entries = m_view->historyModel().entries();
    const AppPalette &palette = AppTheme::of(m_view);
    const QRect rect = option.rect;
    const qreal rise = m_view->entranceProgress(row);
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(rise);
    // With rise at 0.5 the row is half transparent and pushed down by half of kRise; at 1 it is
    // drawn in place.
    p.translate(0, (1 - rise) * RisingListView::kRise);
    // The divider is one pixel high, inset by kSide at both ends, and drawn along the top of every
    // row but the first.
    if (row > 0)
        p.fillRect(QRect(rect.left() + kSide, rect.top(), rect.width() - 2 * kSide, 1),
                   palette.border);

    // A payment: teal money; a sale that left a debt: violet clock; any other sale: teal check.
    const bool credit = entries.isCredit(row);
    // Only a credit sale uses the accent colour; payments and fully paid sales use the success
    // colour.
    const QColor accent = credit ? palette.accent : palette.success;
    const sales::SalesIcon icon = entries.isPayment(row) ? sales::SalesIcon::money
                                  : credit               ? sales::SalesIcon::clock
                                                         : sales::SalesIcon::check;
    // The tile sits kSide in from the right edge and is centred vertically; the +1 is there
    // because QRect::right() is one pixel less than left plus width.
    const QRectF tile(rect.right() - kSide - kTile + 1, rect.center().y() - kTile / 2.0, kTile,
                      kTile);
    paintIconTile(p, tile, tintOf(accent), sales::salesIcon(icon), accent, 20);

    p.setFont(uiFont(m_view->font(), 15, QFont::Bold));
    const QString amount = moneyText(entries.received(row));
    // The amount's box is its measured width plus 4 pixels, and the text column starts 16 pixels
    // past it. The title is elided to whatever remains between the amount and 14 pixels short of
    // the tile.
    const int amountWidth = p.fontMetrics().horizontalAdvance(amount) + 4;
    p.setPen(palette.success);
    p.drawText(QRect(rect.left() + kSide, rect.top(), amountWidth, rect.height()), kEnd, amount);

    const int textRight = int(tile.left()) - 14;
    const int textLeft = rect.left() + kSide + amountWidth + 16;
    // The title sits just above the row's centre line and the date just below it, both in the same
    // column.
    const QRect title(textLeft, rect.center().y() - 22, textRight - textLeft, 24);
    p.setPen(palette.textPrimary);
    p.setFont(uiFont(m_view->font(), 14.5, QFont::Bold));
    p.drawText(title, kStart,
               p.fontMetrics().elidedText(entries.title(row), Qt::ElideRight, title.width()));
    p.setPen(palette.textSecondary);
    p.setFont(uiFont(m_view->font(), 12));
    // The stored time is turned into local time before the day is taken, so the date shown matches
    // the local-day ranges the state filters by.
    p.drawText(QRect(textLeft, rect.center().y() + 3, textRight - textLeft, 18), kStart,
               SalesHistoryScreenState::fmt(entries.date(row).toLocalTime().date()));
    p.restore();
}

} // namespace zelvanor
