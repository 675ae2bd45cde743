#include "app/widgets/pop_in.h"

#include "app/widgets/easing_curves.h"
#include "app/widgets/motion_effect.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

PopIn::PopIn(QWidget *target, int durationMs)
    : QObject(target), m_target(target), m_effect(MotionEffect::of(target)), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    apply(0);
    m_animation->start();
}

PopIn::~PopIn()
{
    if (m_effect)
        m_effect->removeLayer(this);
}

PopIn::Look PopIn::lookAt(qreal t)
{
    t = qBound(0.0, t, 1.0);
    return {t, easeOutBackCurve().valueForProgress(t)};
}

bool PopIn::finished() const
{
    return m_animation->state() == QAbstractAnimation::Stopped;
}

void PopIn::apply(qreal t)
{
    const Look look = lookAt(t);
    MotionEffect::Layer layer;
    layer.opacity = look.opacity;
    layer.scale = look.scale;
    if (m_effect)
        m_effect->setLayer(this, layer);
}

} // namespace zelvanor
