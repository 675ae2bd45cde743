#pragma once

#include "app/widgets/motion_timeline.h"

class QWidget;

namespace zelvanor {

// Entrance: the widget is invisible at first; `delayMs` after this is created it fades in
// while rising 12 px into place over `durationMs`. Owned by the widget: a widget deleted before
// its delay has passed never starts.
//
//   new RiseIn(card, 80 * qMin(row, 8));   // staggered rows
class RiseIn : public MotionTimeline
{
    Q_OBJECT
public:
    RiseIn(QWidget *target, int delayMs = 0, int durationMs = 400);

    // Opacity and downward offset at raw progress t (the ease-out applied inside).
    struct Look
    {
        qreal opacity;
        qreal dy;
    };
    static Look lookAt(qreal t);

    static constexpr qreal kRise = 12;

private:
    static MotionEffect::Layer layerAt(qreal t);
};

} // namespace zelvanor
