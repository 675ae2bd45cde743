/*
 * Painting helpers that each save and restore the painter, so a caller's pen, brush and render
 * hints are left as they were.
 */
#include "app/widgets/card_painting.h"

#include "app/theme/app_palette.h"
#include "app/widgets/tinted_icon.h"

#include <QPainter>

namespace zelvanor {

void paintCardSurface(QPainter &painter, const QRectF &box, qreal radius, const AppPalette &p)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(p.border, 1));
    painter.setBrush(p.surface);
    // The half-pixel inset keeps the 1 px border on whole pixels.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

void paintIconTile(QPainter &painter, const QRectF &tile, const QColor &fill, const QIcon &icon,
                   const QColor &iconColor, qreal iconSize)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, 10, 10);
    // The icon box is iconSize square and centred on the tile, which has 10 px corners.
    const QRectF iconBox(tile.center() - QPointF(iconSize / 2, iconSize / 2),
                         QSizeF(iconSize, iconSize));
    paintTintedIcon(painter, icon, iconBox, iconColor);
    painter.restore();
}

void paintLockIcon(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Every part is a fraction of the box height s. With s = 20 the stroke is 1.8 px and the body
    // is 14.4 by 10 px, starting 8.4 px down.
    const qreal s = box.height();
    const qreal stroke = s * 0.09;
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QRectF body(box.center().x() - s * 0.36, box.top() + s * 0.42, s * 0.72, s * 0.5);
    painter.drawRoundedRect(body, s * 0.08, s * 0.08);
    const QRectF shackle(box.center().x() - s * 0.22, box.top() + s * 0.1, s * 0.44, s * 0.6);
    // Qt angles are in sixteenths of a degree, so 0 to 180 degrees draws the shackle's upper half.
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.left(), shackle.center().y()),
                     QPointF(shackle.left(), body.top()));
    painter.drawLine(QPointF(shackle.right(), shackle.center().y()),
                     QPointF(shackle.right(), body.top()));
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(body.center().x(), body.center().y()), stroke * 0.9, stroke * 0.9);
    painter.restore();
}

QColor tintOf(QColor color)
{
    // Alpha 0x29 is 41 of 255, about 16 %.
    color.setAlpha(0x29);
    return color;
}

} // namespace zelvanor
