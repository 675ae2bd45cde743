#pragma once

#include "app/widgets/bidi_text.h" // leftToRightRun: a date or time placed after Arabic words

#include <QString>

class QDate;
class QTime;

namespace zelvanor {

// The pieces every screen builds its date and time texts from; each screen joins them in its own
// way (" - ", " · ", " — "). ASCII digits always: the Arabic locale would write Arabic-Indic ones.

// Year (not padded), "-", two-digit month, "-", two-digit day: 2026-08-09.
QString isoDateText(const QDate &date);

// The 12-hour clock: two-digit hour (0 and 12 both read 12), ":", two-digit minutes, a space,
// then "ص" before noon and "م" from noon on: 14:05 reads "02:05 م".
QString clockText12(const QTime &time);

// The Arabic marker of the half of the day: "ص" for hours 0 to 11, "م" for 12 to 23.
QString halfDayMark(int hour);

} // namespace zelvanor
