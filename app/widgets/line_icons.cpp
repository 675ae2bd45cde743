/*
 * Draws line icons with QPainter on a 24 x 24 grid and turns them into QIcons. paintLineFigure
 * sets up the shared frame (a centred square, the scale and a round-capped pen) and runs any
 * figure callback in it. lineFigureIcon renders that frame into pixmaps at two densities.
 * paintLineIcon and lineIcon pass the local draw() switch, which picks each LineIcon's shapes, as
 * such a callback.
 */
#include "app/widgets/line_icons.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zelvanor {

namespace {

// Draws a plus centred at (cx, cy) with arms r long, in grid units.
void plusLines(QPainter &p, qreal cx, qreal cy, qreal r)
{
    p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy));
    p.drawLine(QPointF(cx, cy - r), QPointF(cx, cy + r));
}

void draw(QPainter &p, LineIcon icon)
{
    switch (icon) {
    case LineIcon::inventory:
        p.drawPolygon(QPolygonF({{12, 2.5}, {21, 7}, {21, 17}, {12, 21.5}, {3, 17}, {3, 7}}));
        p.drawPolyline(QPolygonF({{3, 7}, {12, 11.5}, {21, 7}}));
        p.drawLine(QPointF(12, 11.5), QPointF(12, 21.5));
        break;
    case LineIcon::history: {
        // Arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock;
        // a negative span runs clockwise, here from 200° round through 290°.
        p.drawArc(QRectF(3.5, 3.5, 17, 17), 200 * 16, -290 * 16);
        p.drawPolyline(QPolygonF({{2.5, 8}, {4.2, 11.8}, {8, 10.2}}));
        p.drawPolyline(QPolygonF({{12, 7.5}, {12, 12}, {15, 14}}));
        break;
    }
    case LineIcon::plus:
        plusLines(p, 12, 12, 7);
        break;
    case LineIcon::edit: {
        p.drawPolygon(QPolygonF({{4, 20}, {4.8, 16}, {16, 4.8}, {19.2, 8}, {8, 19.2}}));
        p.drawLine(QPointF(13.8, 7), QPointF(17, 10.2));
        break;
    }
    case LineIcon::addBox:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
        plusLines(p, 12, 12, 4.5);
        break;
    case LineIcon::remove:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({{9, 6.5}, {9.5, 3.5}, {14.5, 3.5}, {15, 6.5}}));
        p.drawPolygon(QPolygonF({{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case LineIcon::moreVertical: {
        // The points are drawn with a wider round-capped pen so they read as dots; the figure's
        // pen is then put back, so later drawing on the same painter is unchanged.
        const QPen pen = p.pen();
        QPen dot = pen;
        dot.setWidthF(pen.widthF() * 1.6);
        dot.setCapStyle(Qt::RoundCap);
        p.setPen(dot);
        for (qreal y : {5.5, 12.0, 18.5})
            p.drawPoint(QPointF(12, y));
        p.setPen(pen);
        break;
    }
    case LineIcon::warning:
        p.drawPolygon(QPolygonF({{12, 3}, {21.5, 20}, {2.5, 20}}));
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        // With the round cap, a point shows as a dot one pen width across.
        p.drawPoint(QPointF(12, 17));
        break;
    case LineIcon::addCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        plusLines(p, 12, 12, 4);
        break;
    case LineIcon::removeCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case LineIcon::search:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
        break;
    case LineIcon::tick:
        p.drawPolyline(QPolygonF({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}}));
        break;
    case LineIcon::update:
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({{18.9, 3.6}, {18.9, 8}, {14.6, 8}}));
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({{5.1, 20.4}, {5.1, 16}, {9.4, 16}}));
        break;
    case LineIcon::code:
        p.drawPolyline(QPolygonF({{8, 6.5}, {2.5, 12}, {8, 17.5}}));
        p.drawPolyline(QPolygonF({{16, 6.5}, {21.5, 12}, {16, 17.5}}));
        p.drawLine(QPointF(13.8, 4.5), QPointF(10.2, 19.5));
        break;
    case LineIcon::backup: {
        QPainterPath cloud;
        cloud.moveTo(7, 18.5);
        cloud.cubicTo(3.5, 18.5, 2, 16, 2, 14);
        cloud.cubicTo(2, 11.5, 4, 9.6, 6.4, 9.6);
        cloud.cubicTo(7.2, 6.4, 9.6, 4.5, 12.5, 4.5);
        cloud.cubicTo(16.2, 4.5, 18.8, 7.2, 19, 10.4);
        cloud.cubicTo(21, 10.8, 22, 12.6, 22, 14.4);
        cloud.cubicTo(22, 16.6, 20.4, 18.5, 17.5, 18.5);
        p.drawPath(cloud);
        p.drawLine(QPointF(12, 20), QPointF(12, 11));
        p.drawPolyline(QPolygonF({{9, 14}, {12, 11}, {15, 14}}));
        break;
    }
    case LineIcon::headset:
        p.drawArc(QRectF(4, 3.5, 16, 16), 0, 180 * 16);
        p.drawLine(QPointF(4, 11.5), QPointF(4, 14));
        p.drawLine(QPointF(20, 11.5), QPointF(20, 14));
        p.drawRoundedRect(QRectF(3, 13, 4, 6.5), 1.6, 1.6);
        p.drawRoundedRect(QRectF(17, 13, 4, 6.5), 1.6, 1.6);
        p.drawPolyline(QPolygonF({{19, 19.5}, {19, 20.5}, {13.5, 21.5}}));
        break;
    }
}

} // namespace

void paintLineFigure(QPainter &painter, const LineFigure &figure, const QRectF &box,
                     const QColor &color, qreal penWidth)
{
    // An empty box draws nothing, which also avoids scaling by zero.
    if (box.isEmpty())
        return;
    // save and restore leave the caller's transform, pen and brush as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Figures stay square: a 48 x 32 box gives a 32 px square starting 8 px in from the left,
    // scaled by 32/24. The pen width scales too, so 1.8 becomes 2.4 px.
    const qreal side = std::min(box.width(), box.height());
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24, side / 24);
    painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    figure(painter);
    painter.restore();
}

QIcon lineFigureIcon(const LineFigure &figure, const QColor &color, int side, qreal penWidth)
{
    QIcon icon;
    // One pixmap per density: side 24 gives 24 and 48 device pixels, and the device pixel ratio
    // lets both be painted in the same 24-unit box.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(side * scale, side * scale);
        pixmap.setDevicePixelRatio(scale);
        // Starting transparent means only the strokes show, on any background.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintLineFigure(painter, figure, QRectF(0, 0, side, side), color, penWidth);
        // Ending the painter finishes the drawing before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void paintLineIcon(QPainter &painter, LineIcon icon, const QRectF &box, const QColor &color)
{
    // Uses the default 1.8 pen width, like every LineIcon.
    paintLineFigure(
        painter, [icon](QPainter &p) { draw(p, icon); }, box, color);
}

QIcon lineIcon(LineIcon icon, const QColor &color, int side)
{
    return lineFigureIcon([icon](QPainter &p) { draw(p, icon); }, color, side);
}

} // namespace zelvanor
