#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

namespace zelvanor {

struct AppPalette;

// The red count badge on an icon: a circle for 1 to 9, a pill from 10 on, nothing for 0.
// Its centre sits at `anchor` (an icon's top corner).
QRectF countBadgeRect(const QPointF &anchor, int count);
void paintCountBadge(QPainter &painter, const QPointF &anchor, int count,
                     const AppPalette &palette);

} // namespace zelvanor
