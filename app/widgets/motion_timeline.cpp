/*
 * Drives one MotionEffect layer from a 0-to-1 animation: each value is mapped through m_layerAt
 * and set as this object's layer on the target's effect.
 */
#include "app/widgets/motion_timeline.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

MotionTimeline::MotionTimeline(QWidget *target, int durationMs, LayerAt layerAt)
    : QObject(target), m_layerAt(layerAt), m_effect(MotionEffect::of(target)),
      m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    // Setting the t = 0 layer at once holds the widget in its starting state until start().
    apply(0);
}

MotionTimeline::~MotionTimeline()
{
    if (m_effect)
        m_effect->removeLayer(this);
}

bool MotionTimeline::finished() const
{
    // The animation also reads Stopped before start(), so m_started tells an unstarted timeline
    // from a finished one.
    return m_started && m_animation->state() == QAbstractAnimation::Stopped;
}

void MotionTimeline::start()
{
    m_started = true;
    m_animation->start();
}

void MotionTimeline::apply(qreal t)
{
    if (m_effect)
        m_effect->setLayer(this, m_layerAt(t));
}

} // namespace zelvanor
