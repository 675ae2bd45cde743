/*
 * Sizes and paints the change pill of a figure card. trendBadgeLook turns a percentage into a
 * direction and whole-percent text, and trendBadgeSize measures the pill from that text in an 11
 * px bold font. paintTrendBadge draws the pill, an arrow at its right and the text to its left.
 * Measuring and painting share the same padding, arrow and gap constants, so the painted text box
 * is exactly as wide as the measured text advance.
 */
#include "app/widgets/trend_badge.h"

#include "app/theme/app_palette.h"
#include "app/widgets/number_text.h"
#include "app/widgets/ui_font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zelvanor {

namespace {

// Horizontal padding, vertical padding, arrow box side and arrow-to-text gap, all in logical
// pixels.
constexpr qreal kPadH = 8;
constexpr qreal kPadV = 4;
constexpr qreal kArrow = 10;
constexpr qreal kGap = 2;

QFont badgeFont(const QFont &base)
{
    return uiFont(base, 11, QFont::Bold);
}

void paintArrow(QPainter &painter, const QRectF &box, bool up, const QColor &color)
{
    // A shaft with a head, as the arrow_upward / arrow_downward icons are drawn.
    const qreal cx = box.center().x();
    // Inset by 1 px so the round caps of the 1.6 px pen stay inside the box.
    const qreal top = box.top() + 1;
    const qreal bottom = box.bottom() - 1;
    QPainterPath path;
    path.moveTo(cx, up ? bottom : top);
    path.lineTo(cx, up ? top : bottom);
    const qreal tip = up ? top : bottom;
    // The head's two arms end 4 px back from the tip and 3.5 px to each side of the shaft.
    const qreal back = up ? top + 4 : bottom - 4;
    path.moveTo(cx - 3.5, back);
    path.lineTo(cx, tip);
    path.lineTo(cx + 3.5, back);
    // The pen and brush are restored afterwards, so the caller's painter settings are left
    // unchanged.
    painter.save();
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace

TrendBadgeLook trendBadgeLook(double pct)
{
    const bool up = pct >= 0; // false for not-a-number
    // The magnitude is rounded half away from zero, so -12.5 -> 12.5 -> 13. A value that is not a
    // number becomes 0 and shows as "0%" with a down arrow.
    const qint64 whole = std::isnan(pct) ? 0 : roundHalfAwayFromZero(std::fabs(pct));
    return {up, QString::number(whole) + QLatin1Char('%')};
}

QSizeF trendBadgeSize(const TrendBadgeLook &look, const QFont &base)
{
    const QFontMetricsF metrics(badgeFont(base));
    // The height is the taller of the arrow and the text line plus the vertical padding; for
    // example, a 15 px line gives 15 + 8 = 23.
    const qreal height = qMax(kArrow, metrics.height()) + 2 * kPadV;
    return {kPadH * 2 + kArrow + kGap + metrics.horizontalAdvance(look.text), height};
}

void paintTrendBadge(QPainter &painter, const QPointF &origin, const TrendBadgeLook &look,
                     const QFont &base, const AppPalette &palette)
{
    const QSizeF size = trendBadgeSize(look, base);
    const QRectF pill(origin, size);
    const QColor colour = look.up ? palette.success : palette.danger;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.up ? palette.successSoft : palette.dangerSoft);
    // A radius of half the height gives fully round ends.
    painter.drawRoundedRect(pill, size.height() / 2, size.height() / 2);
    // Reading right to left: the arrow first (on the right), then the text.
    const QRectF arrow(pill.right() - kPadH - kArrow, pill.center().y() - kArrow / 2, kArrow,
                       kArrow);
    paintArrow(painter, arrow, look.up, colour);
    painter.setPen(colour);
    painter.setFont(badgeFont(base));
    // The box runs from the left padding to the gap before the arrow; right alignment keeps the
    // text beside the arrow.
    const QRectF text(pill.left() + kPadH, pill.top(), arrow.left() - kGap - pill.left() - kPadH,
                      pill.height());
    // AlignAbsolute keeps "right" from being mirrored in a right-to-left layout.
    painter.drawText(text, int(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter), look.text);
    painter.restore();
}

} // namespace zelvanor
