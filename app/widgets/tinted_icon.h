#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace zelvanor {

// Paints a monochrome icon in one colour (its shape from the icon's alpha), the way the
// dialog tiles and cards show theirs. A null icon paints nothing.
void paintTintedIcon(QPainter &painter, const QIcon &icon, const QRectF &box, const QColor &color);

} // namespace zelvanor
