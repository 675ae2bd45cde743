#include "app/screens/admin/admin_icons.h"

#include "app/widgets/line_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvanor {

namespace {

// Drawn on a 24 x 24 grid.
void draw(QPainter &p, AdminIcon kind)
{
    switch (kind) {
    case AdminIcon::plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case AdminIcon::people:
        p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
        p.drawArc(QRectF(3, 14, 12, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(16.5, 9), 2.6, 2.6);
        p.drawArc(QRectF(13, 15, 9, 8), 0, 160 * 16);
        break;
    case AdminIcon::edit:
        p.drawPolygon(QPolygonF({{4, 20}, {5, 15.5}, {15.5, 5}, {19, 8.5}, {8.5, 19}}));
        p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
        break;
    case AdminIcon::copy:
        p.drawRoundedRect(QRectF(8, 8, 12, 12), 2, 2);
        p.drawPolyline(QPolygonF({{5, 15}, {4, 15}, {4, 5}, {4.5, 4}, {15, 4}, {15, 5}}));
        break;
    case AdminIcon::key:
        p.drawEllipse(QPointF(8, 12), 4, 4);
        p.drawLine(QPointF(12, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
        p.drawLine(QPointF(21, 12), QPointF(21, 15));
        break;
    case AdminIcon::warning:
        p.drawPolygon(QPolygonF({{12, 3.5}, {21.5, 20}, {2.5, 20}}));
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    case AdminIcon::trash:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({{9, 6.5}, {9.5, 3.5}, {14.5, 3.5}, {15, 6.5}}));
        p.drawPolyline(QPolygonF({{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}}));
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
        break;
    case AdminIcon::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case AdminIcon::check:
        p.drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19.5, 7}}));
        break;
    case AdminIcon::store:
        p.drawPolyline(QPolygonF({{3, 9}, {5, 4}, {19, 4}, {21, 9}, {3, 9}}));
        p.drawPolyline(QPolygonF({{5, 9}, {5, 20}, {19, 20}, {19, 9}}));
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    case AdminIcon::forum:
        p.drawPolygon(
            QPolygonF({{3, 4}, {15, 4}, {15, 13}, {8, 13}, {4, 16.5}, {4.5, 13}, {3, 13}}));
        p.drawPolyline(QPolygonF(
            {{17.5, 8}, {21, 8}, {21, 17}, {19.5, 17}, {20, 20.5}, {16, 17}, {9, 17}, {9, 15.5}}));
        break;
    case AdminIcon::rocket:
        p.drawPath([] {
            QPainterPath body;
            body.moveTo(12, 2.5);
            body.cubicTo(16, 6, 16.5, 11, 15, 16);
            body.lineTo(9, 16);
            body.cubicTo(7.5, 11, 8, 6, 12, 2.5);
            return body;
        }());
        p.drawEllipse(QPointF(12, 9), 1.6, 1.6);
        p.drawPolyline(QPolygonF({{9, 12}, {5.5, 15}, {6, 19}, {9.5, 16}}));
        p.drawPolyline(QPolygonF({{15, 12}, {18.5, 15}, {18, 19}, {14.5, 16}}));
        p.drawLine(QPointF(12, 18.5), QPointF(12, 21.5));
        break;
    case AdminIcon::back:
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({{13, 5}, {20, 12}, {13, 19}}));
        break;
    }
}

} // namespace

QIcon adminIcon(AdminIcon kind, const QColor &color, int side)
{
    return lineFigureIcon([kind](QPainter &p) { draw(p, kind); }, color, side, 1.9);
}

} // namespace zelvanor
