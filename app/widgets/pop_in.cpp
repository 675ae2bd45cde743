/*
 * A one-shot entrance that fades a widget in while scaling it with an overshoot. It starts as soon
 * as it is constructed, and layerAt turns each progress value into an opacity and scale layer.
 */
#include "app/widgets/pop_in.h"

#include "app/widgets/easing_curves.h"

namespace zelvanor {

PopIn::PopIn(QWidget *target, int durationMs) : MotionTimeline(target, durationMs, &layerAt)
{
    start();
}

PopIn::Look PopIn::lookAt(qreal t)
{
    // Clamping keeps opacity within 0..1; the ease-out-back scale can still pass 1 before it
    // settles.
    t = qBound(0.0, t, 1.0);
    return {t, easeOutBackCurve().valueForProgress(t)};
}

MotionEffect::Layer PopIn::layerAt(qreal t)
{
    const Look look = lookAt(t);
    MotionEffect::Layer layer;
    layer.opacity = look.opacity;
    layer.scale = look.scale;
    return layer;
}

} // namespace zelvanor
