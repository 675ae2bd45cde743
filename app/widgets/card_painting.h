#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace zelvanor {

struct AppPalette;

// The figure cards' shared drawing: the surface card with its hairline border, and the
// rounded icon tile.
void paintCardSurface(QPainter &painter, const QRectF &box, qreal radius, const AppPalette &p);
void paintIconTile(QPainter &painter, const QRectF &tile, const QColor &fill, const QIcon &icon,
                   const QColor &iconColor, qreal iconSize);
// The outlined padlock of the locked card, `size` px high.
void paintLockIcon(QPainter &painter, const QRectF &box, const QColor &color);
// The same colour at 16 % opacity.
QColor tintOf(QColor color);

} // namespace zelvanor
