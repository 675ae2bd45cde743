#pragma once

#include <QColor>
#include <QIcon>

namespace zelvanor {

// The date buttons' calendar: a page with two rings and a row of days.
QIcon calendarIcon(const QColor &color, int side = 18);

} // namespace zelvanor
