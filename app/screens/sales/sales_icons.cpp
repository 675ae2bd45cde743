/*
 * Draws each SalesIcon as stroked vector shapes and passes the drawing to lineFigureIcon together
 * with the colour and a 48-px side. drawShape chooses the figure for a kind. The cart, the box and
 * the phone body are shared helpers, reused by more than one kind. The figures are plotted in
 * coordinates that lie between 0 and 24.
 */
#include "app/screens/sales/sales_icons.h"

#include "app/widgets/line_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvanor::sales {

namespace {

constexpr int kSide = 48; // large enough for the biggest place it is shown in

// An open path for the handle and the basket, starting at the top-left handle, going down and
// across the bottom, up the far side, and back along the rim. Two small wheels sit below it.
void drawCart(QPainter &p)
{
    QPainterPath body;
    body.moveTo(2, 4);
    body.lineTo(5, 4);
    body.lineTo(7.5, 15);
    body.lineTo(18.5, 15);
    body.lineTo(21, 7);
    body.lineTo(6, 7);
    p.drawPath(body);
    p.drawEllipse(QPointF(9, 19.5), 1.6, 1.6);
    p.drawEllipse(QPointF(17, 19.5), 1.6, 1.6);
}

// A hexagonal outline of a box in perspective, plus the two top edges that meet at its centre and
// the front vertical edge.
void drawBox(QPainter &p)
{
    QPainterPath box;
    box.moveTo(12, 2.5);
    box.lineTo(20.5, 7);
    box.lineTo(20.5, 17);
    box.lineTo(12, 21.5);
    box.lineTo(3.5, 17);
    box.lineTo(3.5, 7);
    box.closeSubpath();
    box.moveTo(3.5, 7);
    box.lineTo(12, 11.5);
    box.lineTo(20.5, 7);
    box.moveTo(12, 11.5);
    box.lineTo(12, 21.5);
    p.drawPath(box);
}

// A rounded outline with a short bar near the bottom edge.
void drawPhoneBody(QPainter &p)
{
    p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
    p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
}

// A kind that has no case below leaves the icon blank.
void drawShape(QPainter &p, SalesIcon kind)
{
    switch (kind) {
    case SalesIcon::cart:
        drawCart(p);
        break;
    case SalesIcon::cartRemove:
        drawCart(p);
        // cartRemove is the cart with a short minus drawn across the basket.
        p.drawLine(QPointF(11, 11), QPointF(16, 11));
        break;
    case SalesIcon::stockBox:
        drawBox(p);
        break;
    case SalesIcon::search:
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
        break;
    case SalesIcon::swap:
        p.drawLine(QPointF(7, 4), QPointF(7, 19));
        // An upward arrow on the left shaft and a downward arrow on the right shaft.
        p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(7, 4), QPointF(10.5, 7.5)}));
        p.drawLine(QPointF(17, 5), QPointF(17, 20));
        p.drawPolyline(QPolygonF({QPointF(13.5, 16.5), QPointF(17, 20), QPointF(20.5, 16.5)}));
        break;
    case SalesIcon::category:
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 3.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.5, 1.5);
        p.drawEllipse(QPointF(17, 17), 3.5, 3.5);
        break;
    case SalesIcon::person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        // Qt arc angles are in sixteenths of a degree, so 180 * 16 draws the upper half of the
        // ellipse as the shoulders.
        p.drawArc(QRectF(4.5, 14, 15, 13), 0, 180 * 16);
        break;
    case SalesIcon::phone:
    // phone and mobile share one picture.
    case SalesIcon::mobile:
        drawPhoneBody(p);
        break;
    case SalesIcon::money:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
        break;
    case SalesIcon::banknotes:
        p.drawRoundedRect(QRectF(2.5, 8, 16, 10), 1.5, 1.5);
        // The L-shaped line above and to the right suggests a second note lying behind the first.
        p.drawPolyline(QPolygonF({QPointF(5.5, 5.5), QPointF(21.5, 5.5), QPointF(21.5, 15)}));
        p.drawEllipse(QPointF(10.5, 13), 2.2, 2.2);
        break;
    case SalesIcon::creditCard:
        p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
        p.drawLine(QPointF(2.5, 9.5), QPointF(21.5, 9.5));
        p.drawLine(QPointF(5.5, 15), QPointF(10, 15));
        break;
    case SalesIcon::printer:
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case SalesIcon::receipt: {
        QPainterPath paper;
        paper.moveTo(5, 2.5);
        paper.lineTo(19, 2.5);
        paper.lineTo(19, 21.5);
        paper.lineTo(16.5, 19.5);
        paper.lineTo(14, 21.5);
        paper.lineTo(12, 19.5);
        paper.lineTo(10, 21.5);
        paper.lineTo(7.5, 19.5);
        paper.lineTo(5, 21.5);
        paper.closeSubpath();
        p.drawPath(paper);
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        break;
    }
    case SalesIcon::chat: {
        QPainterPath bubble;
        // A rounded bubble with a short tail at its lower left.
        bubble.addEllipse(QRectF(3, 3, 18, 16));
        p.drawPath(bubble);
        p.drawPolyline(QPolygonF({QPointF(6, 16.5), QPointF(4, 21.5), QPointF(9.5, 18.5)}));
        break;
    }
    case SalesIcon::clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // Hands drawn from the centre, one pointing straight up and one pointing down to the
        // right.
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    case SalesIcon::check:
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19.5, 7)}));
        break;
    case SalesIcon::minus:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case SalesIcon::plus:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        break;
    }
}

} // namespace

QIcon salesIcon(SalesIcon kind, const QColor &color)
{
    // kind is captured by value, so the painter callback stays valid whenever lineFigureIcon
    // invokes it.
    return lineFigureIcon([kind](QPainter &p) { drawShape(p, kind); }, color, kSide);
}

} // namespace zelvanor::sales
