/*
 * Builds date and clock texts from fixed pieces, padding numbers with '0' through QString::arg
 * rather than through a locale, so the digits are always ASCII.
 */
#include "app/widgets/date_text.h"

#include <QDate>
#include <QTime>

namespace zelvanor {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString isoDateText(const QDate &date)
{
    return QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month()) +
           QLatin1Char('-') + twoDigits(date.day());
}

QString halfDayMark(int hour)
{
    return hour < 12 ? QStringLiteral("ص") : QStringLiteral("م");
}

QString clockText12(const QTime &time)
{
    // Hour 0 reads 12, hour 13 reads 1, and hour 12 stays 12.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(' ') +
           halfDayMark(time.hour());
}

} // namespace zelvanor
