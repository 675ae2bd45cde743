#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

#include <functional>

class QPainter;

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
    tick,
    update, // two arrows turning round
    code,   // </>
    backup, // a cloud with an arrow up
    headset,
};

QIcon lineIcon(LineIcon icon, const QColor &color, int side = 24);
void paintLineIcon(QPainter &painter, LineIcon icon, const QRectF &box, const QColor &color);

// What every screen's line icons share: a figure drawn on a 24 x 24 grid with round line ends,
// scaled into the square centred in `box`.
using LineFigure = std::function<void(QPainter &)>;
void paintLineFigure(QPainter &painter, const LineFigure &figure, const QRectF &box,
                     const QColor &color, qreal penWidth = 1.8);
// The same as a QIcon `side` px wide, with a second pixmap for screens of twice the density.
QIcon lineFigureIcon(const LineFigure &figure, const QColor &color, int side, qreal penWidth = 1.8);

} // namespace zelvanor
