#pragma once

#include <QColor>
#include <QIcon>

namespace zelvanor {

// Line icons drawn with the painter on a 24 x 24 grid, so no image files are needed.
enum class LineIcon {
    inventory,
    history,
    plus,
    edit,
    addBox,
    remove, // a bin
    moreVertical,
    warning,
    addCircle,
    removeCircle,
    search,
};

QIcon lineIcon(LineIcon icon, const QColor &color, int side = 24);
void paintLineIcon(QPainter &painter, LineIcon icon, const QRectF &box, const QColor &color);

} // namespace zelvanor
