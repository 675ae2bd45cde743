/*
 * Draws the shell's line icons as plain painter calls on a 24-unit grid and looks them up by name
 * in a static table. paintShellIcon hands the matching drawer to paintLineFigure with the box and
 * colour. shellIcon hands it to lineFigureIcon, using an empty drawer for an unknown name. The
 * drawers set no pen, brush or scale of their own, so these come from the painter they are given.
 */
#include "app/screens/shell/shell_icons.h"

#include "app/widgets/line_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace zelvanor {

namespace {

// Every icon is drawn on a 24 x 24 grid, scaled into its box.
using Drawer = LineFigure;

void dashboard(QPainter &p)
{
    // Two columns 8 units wide, 2 apart: two square tiles on the left, and a short and a tall tile
    // on the right.
    p.drawRoundedRect(QRectF(3, 3, 8, 8), 2, 2);
    p.drawRoundedRect(QRectF(13, 3, 8, 5), 2, 2);
    p.drawRoundedRect(QRectF(13, 10, 8, 11), 2, 2);
    p.drawRoundedRect(QRectF(3, 13, 8, 8), 2, 2);
}

void cart(QPainter &p)
{
    // The handle starts at (2, 4), then the outline runs round the basket and stops at its
    // top-left corner (6, 7) without closing.
    p.drawPolyline(QPolygonF({{2, 4}, {5, 4}, {7.5, 15}, {18, 15}, {20.5, 7}, {6, 7}}));
    p.drawEllipse(QPointF(9, 19.5), 1.4, 1.4);
    p.drawEllipse(QPointF(17, 19.5), 1.4, 1.4);
}

void box(QPainter &p)
{
    // A hexagon outline; the polyline and the vertical line add the top edges and the front edge,
    // which meet at (12, 11.5).
    p.drawPolygon(QPolygonF({{12, 2.5}, {21, 7}, {21, 17}, {12, 21.5}, {3, 17}, {3, 7}}));
    p.drawPolyline(QPolygonF({{3, 7}, {12, 11.5}, {21, 7}}));
    p.drawLine(QPointF(12, 11.5), QPointF(12, 21.5));
}

void wallet(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 6, 18, 14), 3, 3);
    p.drawPolyline(QPolygonF({{5, 6}, {15, 3}, {17, 6}}));
    p.drawRoundedRect(QRectF(14, 11, 7, 4), 1.5, 1.5);
}

void badge(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 5, 18, 15), 3, 3);
    p.drawEllipse(QPointF(9, 11.5), 2.2, 2.2);
    p.drawLine(QPointF(6, 17), QPointF(12, 17));
    p.drawLine(QPointF(14.5, 10), QPointF(18, 10));
    p.drawLine(QPointF(14.5, 14), QPointF(18, 14));
    p.drawLine(QPointF(10, 5), QPointF(10, 3));
    p.drawLine(QPointF(14, 5), QPointF(14, 3));
}

void chart(QPainter &p)
{
    p.drawLine(QPointF(3, 21), QPointF(21, 21));
    p.drawRoundedRect(QRectF(5, 12, 3, 7), 1, 1);
    p.drawRoundedRect(QRectF(10.5, 5, 3, 14), 1, 1);
    p.drawRoundedRect(QRectF(16, 9, 3, 10), 1, 1);
}

void payments(QPainter &p)
{
    p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
    p.drawLine(QPointF(5.5, 9), QPointF(5.5, 9.01));
    p.drawLine(QPointF(18.5, 15), QPointF(18.5, 15.01));
}

void cloud(QPainter &p)
{
    QPainterPath path;
    path.moveTo(7, 19);
    // The outline runs from the bottom-left up over three lobes and down to the base, and
    // closeSubpath draws the flat bottom.
    path.cubicTo(3, 19, 2, 14, 5.5, 12.5);
    path.cubicTo(5.5, 7, 13, 5, 15.5, 9.5);
    path.cubicTo(20, 8.5, 23, 13, 20.5, 16.5);
    path.cubicTo(19.5, 18.5, 18, 19, 17, 19);
    path.closeSubpath();
    p.drawPath(path);
}

void chat(QPainter &p)
{
    QPainterPath back;
    back.addRoundedRect(QRectF(2.5, 3, 13, 10), 3, 3);
    p.drawPath(back);
    p.drawPolyline(QPolygonF({{5, 13}, {5, 16}, {8.5, 13}}));
    // The rear bubble starts on the front bubble's right edge at (15.5, 8) and stops below it at
    // (9, 15), so the two outlines do not cross.
    p.drawPolyline(QPolygonF({{15.5, 8}, {19, 8}, {21.5, 10.5}, {21.5, 16}, {19, 18},
                              {19, 21}, {15.5, 18}, {11, 18}, {9, 16}, {9, 15}}));
}

void gear(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 3, 3);
    // save and restore confine the translation and the eight 45-degree rotations, 360 degrees in
    // all, to the spokes.
    p.save();
    p.translate(12, 12);
    for (int i = 0; i < 8; ++i) {
        // Each spoke runs from radius 6.5, on the outer ring, out to 9.
        p.drawLine(QPointF(0, -6.5), QPointF(0, -9));
        p.rotate(45);
    }
    p.restore();
    p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
}

void bell(QPainter &p)
{
    QPainterPath path;
    path.moveTo(5, 17);
    path.lineTo(6.5, 15);
    path.lineTo(6.5, 10.5);
    path.cubicTo(6.5, 4, 17.5, 4, 17.5, 10.5);
    path.lineTo(17.5, 15);
    path.lineTo(19, 17);
    path.closeSubpath();
    p.drawPath(path);
    // Qt arc angles are in sixteenths of a degree: starting at 180 degrees with a 180-degree span
    // draws the lower half, the clapper under the bell.
    p.drawArc(QRectF(9.5, 17.5, 5, 4), 180 * 16, 180 * 16);
}

void search(QPainter &p)
{
    p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
}

void logout(QPainter &p)
{
    p.drawPolyline(QPolygonF({{10, 4}, {5, 4}, {5, 20}, {10, 20}}));
    p.drawLine(QPointF(10, 12), QPointF(21, 12));
    p.drawPolyline(QPolygonF({{17, 8}, {21, 12}, {17, 16}}));
}

void menu(QPainter &p)
{
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawLine(QPointF(4, 12), QPointF(20, 12));
    p.drawLine(QPointF(4, 17), QPointF(20, 17));
}

void person(QPainter &p)
{
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // Start 0 with a 180-degree span draws the upper half of the ellipse, the shoulders under the
    // head.
    p.drawArc(QRectF(4.5, 14, 15, 12), 0, 180 * 16);
}

void lock(QPainter &p)
{
    p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2.5, 2.5);
    // The upper half-arc forms the shackle, and the two short lines join it to the body at y 10.5.
    p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
    p.drawLine(QPointF(8, 9), QPointF(8, 10.5));
    p.drawLine(QPointF(16, 9), QPointF(16, 10.5));
}

void eye(QPainter &p)
{
    QPainterPath path;
    path.moveTo(2.5, 12);
    path.quadTo(12, 2, 21.5, 12);
    path.quadTo(12, 22, 2.5, 12);
    p.drawPath(path);
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

void eyeOff(QPainter &p)
{
    // The eye icon, crossed by a diagonal slash.
    eye(p);
    p.drawLine(QPointF(4, 4), QPointF(20, 20));
}

void pos(QPainter &p)
{
    p.drawRoundedRect(QRectF(4, 3, 16, 18), 2.5, 2.5);
    p.drawRect(QRectF(7, 6, 10, 4));
    // Two rows of three dots under the screen rectangle form the keypad.
    for (qreal y : {13.5, 17.0}) {
        for (qreal x : {8.0, 12.0, 16.0})
            p.drawLine(QPointF(x, y), QPointF(x + 0.01, y));
    }
}

const QHash<QString, Drawer> &drawers()
{
    // The table holds nineteen names, the same as the header's list.
    static const QHash<QString, Drawer> table{
        {QStringLiteral("dashboard"), dashboard}, {QStringLiteral("cart"), cart},
        {QStringLiteral("box"), box},             {QStringLiteral("wallet"), wallet},
        {QStringLiteral("badge"), badge},         {QStringLiteral("chart"), chart},
        {QStringLiteral("payments"), payments},   {QStringLiteral("cloud"), cloud},
        {QStringLiteral("chat"), chat},           {QStringLiteral("gear"), gear},
        {QStringLiteral("bell"), bell},           {QStringLiteral("search"), search},
        {QStringLiteral("logout"), logout},       {QStringLiteral("menu"), menu},
        {QStringLiteral("person"), person},       {QStringLiteral("lock"), lock},
        {QStringLiteral("eye"), eye},             {QStringLiteral("eye_off"), eyeOff},
        {QStringLiteral("pos"), pos},
    };
    return table;
}

} // namespace

void paintShellIcon(QPainter &painter, const QString &name, const QRectF &box,
                    const QColor &color)
{
    const auto found = drawers().constFind(name);
    // For an unknown name nothing is drawn and the painter is left untouched.
    if (found != drawers().constEnd())
        paintLineFigure(painter, *found, box, color);
}

QIcon shellIcon(const QString &name, const QColor &color, int side)
{
    const auto found = drawers().constFind(name);
    // An unknown name gets an empty drawer, so nothing is drawn into the icon.
    return lineFigureIcon(found != drawers().constEnd() ? *found : LineFigure([](QPainter &) {}),
                          color, side);
}

} // namespace zelvanor
