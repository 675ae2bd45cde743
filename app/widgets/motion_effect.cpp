/*
 * Implements a QGraphicsEffect that stacks motion layers keyed by their owners, plus a soft-shadow
 * painter. Each change to a layer recombines the layers, switches the effect on or off and asks
 * for a repaint. Drawing fades, offsets and scales the widget's pixmap about its centre, with each
 * layer's shadow painted beneath it.
 */
#include "app/widgets/motion_effect.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace zelvanor {

MotionEffect::MotionEffect(QObject *parent) : QGraphicsEffect(parent)
{
    // The effect stays off until some layer moves the widget away from rest.
    setEnabled(false);
}

MotionEffect *MotionEffect::of(QWidget *widget)
{
    if (auto *effect = qobject_cast<MotionEffect *>(widget->graphicsEffect()))
        return effect;
    // The effect is parented to the widget and installed on it, so later calls find and share this
    // one effect.
    auto *effect = new MotionEffect(widget);
    widget->setGraphicsEffect(effect); // the widget takes ownership
    return effect;
}

void MotionEffect::setLayer(const QObject *owner, const Layer &layer)
{
    m_layers.insert(owner, layer);
    refresh();
}

void MotionEffect::removeLayer(const QObject *owner)
{
    if (m_layers.remove(owner))
        refresh();
}

MotionEffect::Layer MotionEffect::combined() const
{
    Layer out;
    for (const Layer &layer : m_layers) {
        out.opacity *= layer.opacity;
        out.dy += layer.dy;
        out.scale *= layer.scale;
        // Shadow settings come whole from the layer with the strongest shadow; they are not
        // blended.
        if (layer.shadow > out.shadow) {
            out.shadow = layer.shadow;
            out.shadowColor = layer.shadowColor;
            out.shadowDy = layer.shadowDy;
            out.shadowBlur = layer.shadowBlur;
            out.radius = layer.radius;
        }
    }
    return out;
}

void MotionEffect::refresh()
{
    const Layer c = combined();
    const bool atRest = c.opacity >= 1 && c.dy == 0 && c.scale == 1 && c.shadow <= 0;
    setEnabled(!atRest);
    updateBoundingRect();
    update();
}

QRectF MotionEffect::boundingRectFor(const QRectF &rect) const
{
    const Layer c = combined();
    // A margin for the scaled-up widget, plus one pixel: scale 1.04 on a 200 px wide widget grows
    // each side by 0.04 × 200 / 2 + 1 = 5 px.
    const qreal grow = qMax(0.0, (c.scale - 1) * qMax(rect.width(), rect.height()) / 2) + 1;
    const qreal shadow = c.shadow > 0 ? c.shadowBlur + c.shadowDy : 0;
    // A shadow reaches its blur plus its drop in every direction (18 + 8 = 26 px with the
    // defaults); only a downward offset widens the bottom.
    return rect.adjusted(-grow - shadow, -grow - shadow, grow + shadow,
                         grow + shadow + qMax(0.0, c.dy));
}

void MotionEffect::draw(QPainter *painter)
{
    const Layer c = combined();
    if (c.opacity <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    if (pixmap.isNull())
        return;
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * c.opacity);
    // Moving to the centre, scaling and moving back scales about the centre, with dy added to the
    // first move. Shadows drawn after this scale and fade with the widget.
    painter->translate(box.center() + QPointF(0, c.dy));
    painter->scale(c.scale, c.scale);
    painter->translate(-box.center());
    // Every layer's shadow (a card's own soft one and the hover one) lies under the widget.
    for (const Layer &layer : m_layers) {
        if (layer.shadow <= 0 || !layer.shadowColor.isValid())
            continue;
        QColor shadow = layer.shadowColor;
        shadow.setAlphaF(shadow.alphaF() * qMin(1.0, layer.shadow));
        paintSoftShadow(*painter, box, layer.radius, shadow, layer.shadowDy, layer.shadowBlur);
    }
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void paintSoftShadow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color,
                     qreal dy, qreal blur)
{
    if (color.alpha() == 0 || blur <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Stacked rounded rectangles, each a little larger and fainter: the sum fades out over
    // about the blur distance, as a Gaussian shadow does.
    constexpr int kSteps = 8;
    const qreal spread = blur / 2;
    // Drawn from the largest, faintest outline inward. Each step's alpha is alpha × 2/8 × (1 − (i
    // − 1)/8), so i = 8 gets 1/32 of it and i = 1 a quarter.
    for (int i = kSteps; i >= 1; --i) {
        const qreal grow = spread * i / kSteps;
        QColor step = color;
        step.setAlphaF(color.alphaF() * 2.0 / kSteps * (1 - qreal(i - 1) / kSteps));
        painter.setBrush(step);
        const QRectF r = box.translated(0, dy).adjusted(-grow, -grow, grow, grow);
        painter.drawRoundedRect(r, radius + grow, radius + grow);
    }
    painter.restore();
}

} // namespace zelvanor
