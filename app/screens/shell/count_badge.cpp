/*
 * Sizes and paints the count badge. countBadgeRect chooses the shape from badgeShape(count) and
 * centres a 16-pixel-high rectangle on the anchor. paintCountBadge draws that rectangle rounded,
 * with the count in a bold 10-pixel font.
 */
#include "app/screens/shell/count_badge.h"

#include "app/screens/shell/sidebar_entries.h"
#include "app/theme/app_palette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace zelvanor {

namespace {

constexpr qreal kBadgeHeight = 16;

QFont badgeFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    return font;
}

} // namespace

QRectF countBadgeRect(const QPointF &anchor, int count)
{
    switch (badgeShape(count)) {
    case BadgeShape::none:
        // An empty rectangle, which paintCountBadge takes as nothing to draw.
        return {};
    case BadgeShape::circle:
        return {anchor.x() - kBadgeHeight / 2, anchor.y() - kBadgeHeight / 2, kBadgeHeight,
                kBadgeHeight};
    case BadgeShape::pill:
        break;
    }
    const qreal text = QFontMetricsF(badgeFont()).horizontalAdvance(QString::number(count));
    // A pill is at least 22 wide, otherwise the text plus 5 on each side. For example, text 14 px
    // wide gives a width of 24.
    const qreal width = std::max(kBadgeHeight + 6, text + 10);
    return {anchor.x() - width / 2, anchor.y() - kBadgeHeight / 2, width, kBadgeHeight};
}

void paintCountBadge(QPainter &painter, const QPointF &anchor, int count,
                     const AppPalette &palette)
{
    const QRectF rect = countBadgeRect(anchor, count);
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline in the background colour sets the badge apart from the icon under it.
    painter.setPen(QPen(palette.background, 1.5));
    painter.setBrush(palette.danger);
    // A radius of half the height turns a square into a circle and gives a pill round ends.
    painter.drawRoundedRect(rect, kBadgeHeight / 2, kBadgeHeight / 2);
    painter.setFont(badgeFont());
    painter.setPen(palette.onAccent);
    painter.drawText(rect, Qt::AlignCenter, QString::number(count));
    painter.restore();
}

} // namespace zelvanor
