/*
 * Checks the date and clock text helpers. ISO dates pad month and day but not the year. The
 * twelve-hour clock shows hour 0 as 12 and adds an Arabic half-of-day marker. leftToRightRun keeps
 * a date, or a date with its time, in left-to-right order when it follows Arabic words.
 */
#include "app/widgets/date_text.h"
#include "tests/support/visual_order.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(DateText, IsoDatePadsMonthAndDayOnly)
{
    EXPECT_EQ(isoDateText(QDate(2026, 8, 9)), QStringLiteral("2026-08-09"));
    EXPECT_EQ(isoDateText(QDate(2026, 12, 31)), QStringLiteral("2026-12-31"));
    // Year 987 stays three digits, so only month and day get padding.
    EXPECT_EQ(isoDateText(QDate(987, 1, 1)), QStringLiteral("987-01-01"));
}

TEST(DateText, TwelveHourClockWithHalfOfDay)
{
    const QList<QPair<QTime, QString>> cases = {
        {QTime(0, 5), QStringLiteral("12:05 ص")},   {QTime(11, 59), QStringLiteral("11:59 ص")},
        {QTime(12, 30), QStringLiteral("12:30 م")}, {QTime(13, 7), QStringLiteral("01:07 م")},
        {QTime(14, 5), QStringLiteral("02:05 م")},  {QTime(23, 0), QStringLiteral("11:00 م")},
    };
    for (const auto &[time, expected] : cases)
        EXPECT_EQ(clockText12(time), expected) << time.toString().toStdString();
}

// After Arabic words the date's digits turn into Arabic numbers and "-" stops joining them: the
// plain text shows its day first; the marked run keeps the year first.
TEST(DateText, ADateAfterArabicWordsKeepsItsOrder)
{
    using zelvanor::testing::drawnLeftToRight;
    const QString date = isoDateText(QDate(2026, 12, 11));
    const QString when = date + QStringLiteral(" - ") + clockText12(QTime(14, 5));
    // Unmarked, the bidirectional layout reorders the date's parts, so the plain text is expected
    // to fail.
    EXPECT_FALSE(drawnLeftToRight(QStringLiteral("من: ") + date, date));
    const QString clock = QStringLiteral("02:05");
    EXPECT_TRUE(drawnLeftToRight(QStringLiteral("من: ") + leftToRightRun(date), date));
    const QString taken = QStringLiteral("أخذ بتاريخ ") + leftToRightRun(when);
    EXPECT_TRUE(drawnLeftToRight(taken, date));
    EXPECT_TRUE(drawnLeftToRight(taken, clock));
}
