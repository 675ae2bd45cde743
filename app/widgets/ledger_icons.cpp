/*
 * Draws the ledger's line icons from plain QPainter calls in one fixed coordinate space. Each
 * icon's draw function sets no pen or brush of its own. ledgerIcon and paintLedgerIcon pass the
 * same draw routine to the line-figure helpers as a callback, together with the colour and either
 * a side length or a target box. Small shared pieces (a person, a calendar frame, a receipt) are
 * reused by several icons.
 */
#include "app/widgets/ledger_icons.h"

#include "app/widgets/line_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvanor {

namespace {

void person(QPainter &p, qreal cx)
{
    p.drawEllipse(QPointF(cx, 8), 3.8, 3.8);
    // Arc angles are in sixteenths of a degree, so 180 * 16 is a half turn from three o'clock over
    // the top, drawing the shoulders as the top half of a 14 by 13 box.
    p.drawArc(QRectF(cx - 7, 14.5, 14, 13), 0, 180 * 16);
}

void calendar(QPainter &p)
{
    // The calendar is a rounded frame with a header line at y 9.5 and two rings at x 8 and 16
    // rising above it.
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
    p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
    p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
}

void receipt(QPainter &p)
{
    QPainterPath paper;
    paper.moveTo(5.5, 3);
    paper.lineTo(18.5, 3);
    paper.lineTo(18.5, 21);
    // The torn bottom runs through x 17.2, 14.6, 12, 9.4 and 6.8, alternating between y 19.2 and
    // 21, and then back to the left corner at 5.5.
    for (int step = 0; step < 5; ++step)
        paper.lineTo(18.5 - 2.6 * (step + 0.5), step % 2 == 0 ? 19.2 : 21);
    paper.lineTo(5.5, 21);
    paper.closeSubpath();
    p.drawPath(paper);
    p.drawLine(QPointF(9, 8), QPointF(15, 8));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
    p.drawLine(QPointF(9, 16), QPointF(12.5, 16));
}

void draw(QPainter &p, LedgerIcon icon)
{
    switch (icon) {
    case LedgerIcon::stockBox:
        // The box is a hexagon whose lid edges meet at (12, 11.5); the extra diagonal runs
        // parallel to the lid's right edge, since both rise 4.5 over 9.
        p.drawPolygon(QPolygonF({{12, 2.5}, {21, 7}, {21, 17}, {12, 21.5}, {3, 17}, {3, 7}}));
        p.drawPolyline(QPolygonF({{3, 7}, {12, 11.5}, {21, 7}}));
        p.drawLine(QPointF(12, 11.5), QPointF(12, 21.5));
        p.drawLine(QPointF(7.5, 4.8), QPointF(16.5, 9.3));
        break;
    case LedgerIcon::house:
        // The house is drawn as a roof, then walls open at the top under it, then a door.
        p.drawPolyline(QPolygonF({{2.5, 11.5}, {12, 3.5}, {21.5, 11.5}}));
        p.drawPolyline(QPolygonF({{5.5, 9.5}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 9.5}}));
        p.drawPolyline(QPolygonF({{10, 20.5}, {10, 14.5}, {14, 14.5}, {14, 20.5}}));
        break;
    case LedgerIcon::bolt:
        p.drawPolygon(QPolygonF(
            {{13.5, 2.5}, {5, 13.5}, {11.5, 13.5}, {10.5, 21.5}, {19, 10.5}, {12.5, 10.5}}));
        break;
    case LedgerIcon::badge:
        // The badge is a card with a loop above it, a head and shoulders on the left and two text
        // lines on the right.
        p.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
        p.drawLine(QPointF(10, 6), QPointF(10, 3.5));
        p.drawLine(QPointF(14, 6), QPointF(14, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawEllipse(QPointF(8.5, 12), 2, 2);
        p.drawArc(QRectF(5, 14.5, 7, 5), 0, 180 * 16);
        p.drawLine(QPointF(14, 11.5), QPointF(18, 11.5));
        p.drawLine(QPointF(14, 15), QPointF(17, 15));
        break;
    case LedgerIcon::receipt:
        receipt(p);
        break;
    case LedgerIcon::today:
        calendar(p);
        // The today icon adds a single day square to the calendar frame; the month icon below adds
        // six dots in two rows of three.
        p.drawRoundedRect(QRectF(7, 12.5, 4, 4), 0.8, 0.8);
        break;
    case LedgerIcon::calendarMonth:
        calendar(p);
        for (qreal y : {13.0, 17.0})
            for (qreal x : {8.0, 12.0, 16.0})
                p.drawPoint(QPointF(x, y));
        break;
    case LedgerIcon::tag:
        // The tag is a pentagon with a hole near its square corner.
        p.drawPolygon(QPolygonF({{3, 3}, {11.5, 3}, {21, 12.5}, {12.5, 21}, {3, 11.5}}));
        p.drawEllipse(QPointF(7.8, 7.8), 1.5, 1.5);
        break;
    case LedgerIcon::payments:
        // Payments show a note in front and a second note's top and right edges behind it.
        p.drawRoundedRect(QRectF(2.5, 8, 16, 10), 1.5, 1.5);
        p.drawPolyline(QPolygonF({{5.5, 5.5}, {21.5, 5.5}, {21.5, 15}}));
        p.drawEllipse(QPointF(10.5, 13), 2.2, 2.2);
        break;
    case LedgerIcon::personAdd:
        // The person is shifted left to x 9.5 to make room for a plus sign centred at (19, 10).
        person(p, 9.5);
        p.drawLine(QPointF(19, 7), QPointF(19, 13));
        p.drawLine(QPointF(16, 10), QPointF(22, 10));
        break;
    case LedgerIcon::person:
        person(p, 12);
        break;
    case LedgerIcon::phone:
        p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.5, 2.5);
        p.drawLine(QPointF(10.5, 18), QPointF(13.5, 18));
        break;
    }
}

} // namespace

QIcon ledgerIcon(LedgerIcon icon, const QColor &color, int side)
{
    // The lambda holds its own copy of the enum, so the callback does not depend on this call's
    // arguments.
    return lineFigureIcon([icon](QPainter &p) { draw(p, icon); }, color, side);
}

void paintLedgerIcon(QPainter &painter, LedgerIcon icon, const QRectF &box, const QColor &color)
{
    paintLineFigure(
        painter, [icon](QPainter &p) { draw(p, icon); }, box, color);
}

} // namespace zelvanor
