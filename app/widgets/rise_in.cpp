#include "app/widgets/rise_in.h"

#include "app/widgets/easing_curves.h"

#include <QTimer>

namespace zelvanor {

RiseIn::RiseIn(QWidget *target, int delayMs, int durationMs)
    : MotionTimeline(target, durationMs, &layerAt)
{
    // A zero delay still waits for the next turn of the event loop; the timer dies with us.
    QTimer::singleShot(qMax(0, delayMs), this, [this] { start(); });
}

RiseIn::Look RiseIn::lookAt(qreal t)
{
    const qreal e = easeOutCurve().valueForProgress(qBound(0.0, t, 1.0));
    return {e, (1 - e) * kRise};
}

MotionEffect::Layer RiseIn::layerAt(qreal t)
{
    const Look look = lookAt(t);
    MotionEffect::Layer layer;
    layer.opacity = look.opacity;
    layer.dy = look.dy;
    return layer;
}

} // namespace zelvanor
