/*
 * Renders the icon at the box's size and the device's pixel ratio, keeps only its alpha by filling
 * with SourceIn in the given colour, and draws the result centred in the box.
 */
#include "app/widgets/tinted_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace zelvanor {

void paintTintedIcon(QPainter &painter, const QIcon &icon, const QRectF &box, const QColor &color)
{
    if (icon.isNull() || box.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up, so a fractional box such as 20.4 px wide asks for 21 px rather than losing a
    // pixel.
    const QSize size(int(std::ceil(box.width())), int(std::ceil(box.height())));
    QPixmap shape = icon.pixmap(size, ratio);
    if (shape.isNull())
        return;
    QPixmap tinted(shape.size());
    tinted.setDevicePixelRatio(shape.devicePixelRatio());
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawPixmap(0, 0, shape);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
    }
    // QIcon may return a pixmap smaller than requested, so the result is centred at its own
    // logical size rather than stretched to the box.
    const QSizeF drawn = QSizeF(tinted.size()) / tinted.devicePixelRatio();
    const QRectF target(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    painter.drawPixmap(target, tinted, QRectF(tinted.rect()));
}

} // namespace zelvanor
