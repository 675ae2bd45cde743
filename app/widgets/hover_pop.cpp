/*
 * Animates a hover lift by turning the target's Enter, Leave and Hide events into a 0 to 1
 * animation. Each value of the animation becomes a scale-and-shadow layer on the target's
 * MotionEffect. The object is a child of the target and, when destroyed, removes its layer if the
 * effect still exists.
 */
#include "app/widgets/hover_pop.h"

#include "app/widgets/easing_curves.h"
#include "app/widgets/motion_effect.h"

#include <QEvent>
#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

HoverPop::HoverPop(QWidget *target, qreal scale, qreal radius)
    : QObject(target), m_target(target), m_effect(MotionEffect::of(target)), m_scale(scale), m_radius(radius),
      m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(160);
    m_animation->setEasingCurve(easeOutCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    target->setAttribute(Qt::WA_Hover);
    target->installEventFilter(this);
}

HoverPop::~HoverPop()
{
    if (m_effect)
        m_effect->removeLayer(this);
}

void HoverPop::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        setHovered(false);
}

bool HoverPop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        if (event->type() == QEvent::Enter)
            setHovered(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            setHovered(false);
    }
    // Returning false lets the target handle every event as usual.
    return false;
}

void HoverPop::setHovered(bool hovered)
{
    // While disabled, a hover request counts as not hovered, so a locked card settles back to
    // rest.
    hovered = hovered && m_enabled;
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    // A reversal mid-run starts from the current value, so leaving at 0.6 animates 0.6 to 0 with
    // no jump.
    const qreal from = m_animation->state() == QAbstractAnimation::Running
                           ? m_animation->currentValue().toReal()
                           : (hovered ? 0.0 : 1.0);
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(hovered ? 1.0 : 0.0);
    m_animation->start();
}

void HoverPop::apply(qreal t)
{
    MotionEffect::Layer layer;
    // The scale moves linearly with t: for a scale of 1.03, t 0.5 gives 1.015.
    layer.scale = 1 + (m_scale - 1) * t;
    layer.shadow = t;
    layer.shadowColor = QColor(0, 0, 0, 51); // black at 20 %
    layer.shadowDy = 8;
    layer.shadowBlur = 18;
    layer.radius = m_radius;
    if (m_effect)
        m_effect->setLayer(this, layer);
}

} // namespace zelvanor
