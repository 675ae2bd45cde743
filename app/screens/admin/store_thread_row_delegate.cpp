/*
 * Paints each shop row of the messages list by hand as a rounded card. The shop icon sits at the
 * card's right edge and the unread pill at its left when the count is above zero. The name fills
 * the space between them, elided and aligned right. sizeHint and paint share the padding
 * constants, so the card fills the row minus the gap below it. Both fonts are built once in the
 * constructor from the view's font.
 */
#include "app/screens/admin/store_thread_row_delegate.h"

#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/store_threads_model.h"
#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zelvanor {

namespace {

constexpr int kIconSide = 18;
constexpr int kIconGap = 12;
constexpr int kRadius = 12;
constexpr int kPillRadius = 10;

} // namespace

StoreThreadRowDelegate::StoreThreadRowDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view), m_view(view), m_nameFont(uiFont(view->font(), 13.5, QFont::Bold)),
      m_pillFont(uiFont(view->font(), 11, QFont::Bold))
{
}

QSize StoreThreadRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The line is whichever is taller, the icon or the name font. With a 20-pixel font: 14+20+14+8
    // = 56.
    const int line = std::max(kIconSide, QFontMetrics(m_nameFont).height());
    // The width follows the viewport, so each card spans the list.
    return {m_view->viewport()->width(), kPaddingY + line + kPaddingY + kRowGap};
}

QRect StoreThreadRowDelegate::cardRect(const QRect &row)
{
    // Example: row (0,0,400×56) becomes x 16 to 383 and 48 high, leaving the 8-pixel gap below.
    return row.adjusted(kListPadding, 0, -kListPadding, -kRowGap);
}

QRect StoreThreadRowDelegate::pillRect(const QRect &card, int count) const
{
    // A zero or negative count gives an empty rectangle; paint then draws no pill and lets the
    // name reach the left padding.
    if (count <= 0)
        return {};
    const QFontMetrics metrics(m_pillFont);
    // The digits' width plus 16 and the font height plus 6; for "12" that is a little wider than
    // the text.
    const QSize size(metrics.horizontalAdvance(QString::number(count)) + 16, metrics.height() + 6);
    // Right to left: the pill at the row's end, on the left.
    return QRect(QPoint(card.left() + kPaddingX, card.center().y() - size.height() / 2), size);
}

void StoreThreadRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const AppPalette &p = AppTheme::of(m_view);
    const QRect card = cardRect(option.rect);
    const int count = index.data(StoreThreadsModel::unreadCountRole).toInt();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(p.border, 1));
    painter->setBrush(p.surface);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    // right()+1 because QRect::right is inclusive. A card from x=16, 368 wide, has right 383, so
    // the icon starts at 384-16-18 = 350.
    const QRect icon(card.right() + 1 - kPaddingX - kIconSide, card.center().y() - kIconSide / 2,
                     kIconSide, kIconSide);
    adminIcon(AdminIcon::store, p.textSecondary, kIconSide).paint(painter, icon);

    const QRect pill = pillRect(card, count);
    // The name starts a gap past the pill, or at the left padding when there is none.
    const int nameLeft = pill.isEmpty() ? card.left() + kPaddingX : pill.right() + 1 + kIconGap;
    const QRect name(nameLeft, card.top(), icon.left() - kIconGap - nameLeft, card.height());
    painter->setFont(m_nameFont);
    painter->setPen(p.textPrimary);
    // With AlignAbsolute and AlignRight, the name hugs the icon side and elides on its left.
    painter->setLayoutDirection(Qt::RightToLeft);
    painter->drawText(
        name, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
        QFontMetrics(m_nameFont)
            .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, name.width()));
    if (!pill.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(p.danger);
        painter->drawRoundedRect(QRectF(pill), kPillRadius, kPillRadius);
        painter->setFont(m_pillFont);
        painter->setPen(Qt::white);
        painter->drawText(pill, Qt::AlignCenter, QString::number(count));
    }
    // Restores the pen, brush, font and direction so the next item paints from the view's own
    // settings.
    painter->restore();
}

} // namespace zelvanor
