#include "app/widgets/rise_in.h"

#include "app/widgets/easing_curves.h"
#include "app/widgets/motion_effect.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

RiseIn::RiseIn(QWidget *target, int delayMs, int durationMs)
    : QObject(target), m_target(target), m_effect(MotionEffect::of(target)), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    apply(0);
    // A zero delay still waits for the next turn of the event loop; the timer dies with us.
    QTimer::singleShot(qMax(0, delayMs), this, [this] {
        m_started = true;
        m_animation->start();
    });
}

RiseIn::~RiseIn()
{
    if (m_effect)
        m_effect->removeLayer(this);
}

bool RiseIn::finished() const
{
    return m_started && m_animation->state() == QAbstractAnimation::Stopped;
}

RiseIn::Look RiseIn::lookAt(qreal t)
{
    const qreal e = easeOutCurve().valueForProgress(qBound(0.0, t, 1.0));
    return {e, (1 - e) * kRise};
}

void RiseIn::apply(qreal t)
{
    const Look look = lookAt(t);
    MotionEffect::Layer layer;
    layer.opacity = look.opacity;
    layer.dy = look.dy;
    if (m_effect)
        m_effect->setLayer(this, layer);
}

} // namespace zelvanor
