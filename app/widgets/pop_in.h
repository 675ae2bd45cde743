#pragma once

#include "app/widgets/motion_timeline.h"

class QWidget;

namespace zelvanor {

// Entrance: the widget scales in about its centre with a slight overshoot (ease-out-back)
// while its opacity follows the linear progress; starts at once.
//
//   new PopIn(badge, 300);
class PopIn : public MotionTimeline
{
    Q_OBJECT
public:
    PopIn(QWidget *target, int durationMs);

    struct Look
    {
        qreal opacity;
        qreal scale;
    };
    static Look lookAt(qreal t);

private:
    static MotionEffect::Layer layerAt(qreal t);
};

} // namespace zelvanor
