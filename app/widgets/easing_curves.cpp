/*
 * Builds the easing curves for the timed effects; each call returns a new QEasingCurve value.
 */
#include "app/widgets/easing_curves.h"

#include <QPointF>

namespace zelvanor {

QEasingCurve easeOutCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve easeOutCubicCurve()
{
    return QEasingCurve(QEasingCurve::OutCubic);
}

QEasingCurve easeOutBackCurve()
{
    return QEasingCurve(QEasingCurve::OutBack);
}

QEasingCurve forthAndBackCurve()
{
    QEasingCurve curve;
    curve.setCustomType([](qreal t) {
        // Progress is folded about the middle, so t 0.25 and t 0.75 both give 0.5, and t 1 comes
        // back to 0.
        const qreal half = t < 0.5 ? t * 2 : (1 - t) * 2;
        return QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half);
    });
    return curve;
}

} // namespace zelvanor
