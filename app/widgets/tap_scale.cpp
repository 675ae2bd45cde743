/*
 * Shrinks a widget while it is pressed by feeding an animated scale into the widget's shared
 * MotionEffect, as a layer keyed by this object. An event filter on the target sets the pressed
 * state: a press turns it on, and a release, leave, hide or lost grab turns it off. setPressed
 * restarts the 120 ms animation, and apply hands each animated value to the effect. The filter
 * returns false for every event, so the widget still handles its own clicks.
 */
#include "app/widgets/tap_scale.h"

#include "app/widgets/easing_curves.h"
#include "app/widgets/motion_effect.h"

#include <QEvent>
#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

TapScale::TapScale(QWidget *target, bool enabled)
    : QObject(target), m_target(target), m_effect(MotionEffect::of(target)), m_enabled(enabled),
      m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(120);
    m_animation->setEasingCurve(easeOutCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    // The object is also parented to the target, so the filter lasts as long as the widget does.
    target->installEventFilter(this);
}

TapScale::~TapScale()
{
    if (m_effect)
        m_effect->removeLayer(this);
}

void TapScale::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        setPressed(false);
}

bool TapScale::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        setPressed(true);
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        setPressed(false);
        break;
    default:
        break;
    }
    return false;
}

void TapScale::setPressed(bool pressed)
{
    // While disabled, every request becomes a release, so the scale can only return to 1.0.
    pressed = pressed && m_enabled;
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    // Reversing mid-way starts from the running value so the widget does not jump; for example, a
    // release at 0.985 animates 0.985 -> 1.0 instead of 0.97 -> 1.0.
    const qreal from = m_animation->state() == QAbstractAnimation::Running
                           ? m_animation->currentValue().toReal()
                           : (pressed ? 1.0 : kPressedScale);
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(pressed ? kPressedScale : 1.0);
    m_animation->start();
}

void TapScale::apply(qreal scale)
{
    MotionEffect::Layer layer;
    layer.scale = scale;
    if (m_effect)
        m_effect->setLayer(this, layer);
}

} // namespace zelvanor
