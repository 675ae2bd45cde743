/*
 * Strokes the dashboard's own line icons. figureOf picks a drawing function for each
 * DashboardIcon, and dashboardIcon passes it, with the colour and side, to lineFigureIcon to
 * render. Each figure only issues QPainter calls in its own coordinates, so the pen, brush and
 * scale come from the caller.
 */
#include "app/screens/dashboard/dashboard_icons.h"

#include "app/widgets/line_icons.h"

#include <QPainter>
#include <QPolygonF>

namespace zelvanor {

namespace {

void drawBolt(QPainter &p)
{
    // One closed six-point outline; drawPolygon joins the last point back to the first.
    p.drawPolygon(
        QPolygonF({{13, 2.5}, {5, 13.5}, {11.5, 13.5}, {10.5, 21.5}, {19, 10}, {12.5, 10}}));
}

void drawTrending(QPainter &p)
{
    // The rising line, then the arrowhead as a corner that meets it at (21, 7).
    p.drawPolyline(QPolygonF({{3, 17}, {9, 11}, {13, 15}, {21, 7}}));
    p.drawPolyline(QPolygonF({{15, 7}, {21, 7}, {21, 13}}));
}

void drawPeople(QPainter &p)
{
    p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
    // Arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock: 0 to
    // 180 * 16 is the top half of the box, the shoulders under the head.
    p.drawArc(QRectF(2.5, 14, 13, 12), 0, 180 * 16);
    // Starting at -90 degrees for a half turn draws the right half of a smaller circle, a second
    // head partly behind the first.
    p.drawArc(QRectF(13, 4.5, 7, 7), -90 * 16, 180 * 16);
    // A quarter arc from 0 to 90 degrees, the second figure's shoulder.
    p.drawArc(QRectF(14, 14, 8, 12), 0, 90 * 16);
}

void drawDocument(QPainter &p)
{
    // The top-right corner is cut from (14, 3) to (19, 8), like a folded page.
    p.drawPolygon(QPolygonF({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}));
    p.drawLine(QPointF(9, 12), QPointF(16, 12));
    p.drawLine(QPointF(9, 16), QPointF(16, 16));
}

void drawReceipt(QPainter &p)
{
    // The bottom edge alternates between y 21 and 19.5, giving a torn edge.
    p.drawPolygon(QPolygonF({{5, 3},
                             {19, 3},
                             {19, 21},
                             {16.5, 19.5},
                             {14, 21},
                             {12, 19.5},
                             {10, 21},
                             {7.5, 19.5},
                             {5, 21}}));
    p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
    p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
}

void drawExpenses(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 6, 18, 12), 2, 2);
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
}

LineFigure figureOf(DashboardIcon icon)
{
    switch (icon) {
    case DashboardIcon::bolt:
        return drawBolt;
    case DashboardIcon::trending:
        return drawTrending;
    case DashboardIcon::people:
        return drawPeople;
    case DashboardIcon::document:
        return drawDocument;
    case DashboardIcon::tick:
        return [](QPainter &p) { p.drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19, 7}})); };
    case DashboardIcon::info:
        return [](QPainter &p) {
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
            p.drawPoint(QPointF(12, 7.5));
        };
    case DashboardIcon::receipt:
        return drawReceipt;
    case DashboardIcon::chevronDown:
        return [](QPainter &p) { p.drawPolyline(QPolygonF({{6, 9}, {12, 15}, {18, 9}})); };
    case DashboardIcon::expenses:
        return drawExpenses;
    }
    // Reached only by a value outside the listed enumerators; it draws nothing, so the icon stays
    // blank.
    return [](QPainter &) {};
}

} // namespace

QIcon dashboardIcon(DashboardIcon icon, const QColor &color, int side)
{
    return lineFigureIcon(figureOf(icon), color, side);
}

} // namespace zelvanor
