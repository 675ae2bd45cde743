/*
 * Builds the calendar icon by handing lineFigureIcon a drawing of a rounded page with a rule under
 * its header, two ring strokes and a row of day dots, passing the colour and side through.
 */
#include "app/screens/sales_history/calendar_icon.h"

#include "app/widgets/line_icons.h"

#include <QPainter>

namespace zelvanor {

QIcon calendarIcon(const QColor &color, int side)
{
    return lineFigureIcon(
        [](QPainter &p) {
            p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
            p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
            p.drawLine(QPointF(8, 3), QPointF(8, 7));
            p.drawLine(QPointF(16, 3), QPointF(16, 7));
            // Three dots, evenly spaced under the rule.
            for (qreal x : {8.0, 12.0, 16.0})
                p.drawPoint(QPointF(x, 14.5));
        },
        color, side);
}

} // namespace zelvanor
