#pragma once

#include <QtGlobal>

class QCalendarWidget;

namespace zelvanor {

// A month calendar in the app's Arabic, right-to-left dark look: the Arabic locale, one letter
// per day name (the full names do not fit seven columns in a dialog card), no week numbers,
// weekends drawn like other days (a shop works on them), the navigation bar and the cells in
// the palette's colours, at the given text size.
void applyCalendarLook(QCalendarWidget *calendar, qreal textPixels = 14);

} // namespace zelvanor
