#pragma once

#include <QEasingCurve>

namespace zelvanor {

// The curves of the timed effects.
QEasingCurve easeOutCurve();      // the plain ease-out: cubic Bezier (0, 0, 0.58, 1)
QEasingCurve easeOutCubicCurve(); // 1 - (1 - t)^3
QEasingCurve easeOutBackCurve();  // overshoots slightly before settling at 1
// In-out sine up over the first half of a loop and back down over the second.
QEasingCurve forthAndBackCurve();

} // namespace zelvanor
