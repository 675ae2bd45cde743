#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QHash>

namespace zelvanor {

// One graphics effect per widget that draws it faded, moved, scaled about its centre and with
// a soft shadow. RiseIn, PopIn, HoverPop and TapScale each own a layer of it; the layers
// multiply (opacity, scale) and add up (offset), so the effects combine on one widget.
// With every layer at rest the effect switches itself off.
class MotionEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    struct Layer
    {
        qreal opacity = 1;
        qreal dy = 0;
        qreal scale = 1;
        qreal shadow = 0; // 0..1: how much of the shadow shows
        QColor shadowColor;
        qreal shadowDy = 8;
        qreal shadowBlur = 18;
        qreal radius = 16;
    };

    // The widget's motion effect, installed on first use.
    static MotionEffect *of(QWidget *widget);

    void setLayer(const QObject *owner, const Layer &layer);
    void removeLayer(const QObject *owner);
    Layer combined() const;

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    explicit MotionEffect(QObject *parent);
    void refresh();

    QHash<const QObject *, Layer> m_layers;
};

// A soft shadow under a rounded rectangle (blur approximated by stacked, growing outlines).
void paintSoftShadow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color,
                     qreal dy, qreal blur);

} // namespace zelvanor
