/*
 * Draws the reports page's line icons as strokes in a 24-unit square, one shape per ReportsIcon.
 * The drawing is handed to lineFigureIcon with the colour and pixel side.
 */
#include "app/screens/reports/reports_icons.h"

#include "app/widgets/line_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvanor::reports {

namespace {

void drawShape(QPainter &p, ReportsIcon kind)
{
    switch (kind) {
    // A rounded rectangle with a centred circle and two zero-length lines near opposite corners.
    case ReportsIcon::payments:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
        p.drawLine(QPointF(5.5, 9), QPointF(5.5, 9));
        p.drawLine(QPointF(18.5, 15), QPointF(18.5, 15));
        return;
    case ReportsIcon::trendingUp:
        p.drawPolyline(
            QPolygonF({QPointF(3, 17), QPointF(9, 11), QPointF(13, 15), QPointF(21, 7)}));
        p.drawPolyline(QPolygonF({QPointF(15, 7), QPointF(21, 7), QPointF(21, 13)}));
        return;
    // A page outline with its top-right corner cut off, the fold as a second subpath, and a
    // downward arrow in the middle.
    case ReportsIcon::pdf: {
        QPainterPath page;
        page.moveTo(14, 2.5);
        page.lineTo(5.5, 2.5);
        page.lineTo(5.5, 21.5);
        page.lineTo(18.5, 21.5);
        page.lineTo(18.5, 7);
        page.closeSubpath();
        page.moveTo(14, 2.5);
        page.lineTo(14, 7);
        page.lineTo(18.5, 7);
        p.drawPath(page);
        p.drawLine(QPointF(12, 10.5), QPointF(12, 17.5));
        p.drawPolyline(QPolygonF({QPointF(9, 14.5), QPointF(12, 17.5), QPointF(15, 14.5)}));
        return;
    }
    // A rounded box, a line below its top, and two short strokes crossing its upper edge.
    case ReportsIcon::calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 16), 2, 2);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        return;
    }
}

} // namespace

QIcon reportsIcon(ReportsIcon icon, const QColor &color, int side)
{
    // The lambda captures the icon kind by value, so the drawing does not depend on this call's
    // frame.
    return lineFigureIcon([icon](QPainter &p) { drawShape(p, icon); }, color, side);
}

} // namespace zelvanor::reports
