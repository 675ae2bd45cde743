/*
 * Tests `buildReportSeries`, which splits the range from `reportRangeFor` into labelled buckets.
 * Each bucket gets a revenue sum and a realised-profit sum, and the bucket edges come as a
 * boundary list one longer than the bucket count. Bucket size depends on the period: four hours
 * for today, a day for a week, four days for a month, and one or two days for a custom range.
 */
#include "app/screens/reports/report_series.h"
#include "tests/app/screens/reports/report_fixtures.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::testing::at;
using zelvanor::testing::sale;

namespace {

// Builds the range from the period, clock and picks, then buckets the given invoices into it.
ReportSeries seriesFor(ReportPeriod period, const char *now, std::optional<PickedDays> custom,
                       const QList<Invoice> &invoices = {})
{
    return buildReportSeries(invoices, period, reportRangeFor(period, at(now), custom));
}

// 24 hours fill six four-hour buckets, so the seventh both starts and ends at the next midnight
// and stays empty. The 00:00 sale lands in bucket 0 and the 23:59 sale in bucket 5; the
// next-midnight sale and the undated sale are dropped.
TEST(ReportSeries, TodayHasSevenFourHourBucketsTheLastAlwaysEmpty)
{
    const ReportSeries s =
        seriesFor(ReportPeriod::today, "2026-08-05 09:00", std::nullopt,
                  {sale(at("2026-08-05 23:59"), 500), sale(at("2026-08-05 00:00"), 70),
                   sale(at("2026-08-06 00:00"), 9000), sale(std::nullopt, 9000)});
    EXPECT_EQ(s.labels, (QStringList{"12ص", "4ص", "8ص", "12م", "4م", "8م", "12ص"}));
    EXPECT_EQ(s.revenue, (QList<double>{70, 0, 0, 0, 0, 500, 0}));
    ASSERT_EQ(s.boundaries.size(), 8);
    EXPECT_EQ(s.boundaries[6], at("2026-08-06 00:00"));
    EXPECT_EQ(s.boundaries[7], at("2026-08-06 00:00"));
}

// The week of 5 August starts on Thursday 30 July, so the labels run from that weekday. The two
// sales land in the first and last days.
TEST(ReportSeries, WeekStartedOnThursdayIsLabelledByWeekday)
{
    const ReportSeries s =
        seriesFor(ReportPeriod::week, "2026-08-05 09:00", std::nullopt,
                  {sale(at("2026-07-30 10:00"), 10), sale(at("2026-08-05 23:00"), 20)});
    EXPECT_EQ(s.labels, (QStringList{"خميس", "جمعة", "سبت", "أحد", "اثنين", "ثلاثاء", "أربعاء"}));
    EXPECT_EQ(s.revenue, (QList<double>{10, 0, 0, 0, 0, 0, 20}));
}

// February 2026 has 28 days, exactly seven four-day buckets. The 4th at 23:59 falls in 1–4, and
// the 28th in 25–28.
TEST(ReportSeries, FebruaryGivesSevenBucketsOfFourDays)
{
    const ReportSeries s =
        seriesFor(ReportPeriod::month, "2026-02-10 09:00", std::nullopt,
                  {sale(at("2026-02-28 23:00"), 5), sale(at("2026-02-04 23:59"), 3)});
    EXPECT_EQ(s.labels, (QStringList{"1/2", "5/2", "9/2", "13/2", "17/2", "21/2", "25/2"}));
    EXPECT_EQ(s.revenue, (QList<double>{3, 0, 0, 0, 0, 0, 5}));
}

// 31 days give seven four-day buckets covering the 1st to the 28th, plus an eighth from the 29th
// to 1 September. So the 28th lands in bucket 6 and the 31st in bucket 7.
TEST(ReportSeries, ThirtyOneDayMonthGivesEightBucketsTheLastFromThe29th)
{
    const ReportSeries s =
        seriesFor(ReportPeriod::month, "2026-08-10 09:00", std::nullopt,
                  {sale(at("2026-08-31 22:00"), 7), sale(at("2026-08-28 23:00"), 1)});
    ASSERT_EQ(s.size(), 8);
    EXPECT_EQ(s.labels.last(), "29/8");
    EXPECT_EQ(s.boundaries[7], at("2026-08-29 00:00"));
    EXPECT_EQ(s.boundaries[8], at("2026-09-01 00:00"));
    EXPECT_EQ(s.revenue[7], 7);
    EXPECT_EQ(s.revenue[6], 1);
}

// Length of the picked range in days, with its expected labels.
struct CustomCase
{
    int days;
    QStringList labels;
};

TEST(ReportSeries, CustomRangesOfOneTwelveAndThirteenDays)
{
    // Up to 12 days, each bucket is one day labelled by day number. 13 days become seven two-day
    // buckets labelled day/month, and the last, starting on 15 August, holds only that day.
    const QList<CustomCase> cases = {
        {1, {"3"}},
        {12, {"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
        {13, {"3/8", "5/8", "7/8", "9/8", "11/8", "13/8", "15/8"}},
    };
    for (const CustomCase &c : cases) {
        SCOPED_TRACE(c.days);
        const PickedDays days{QDate(2026, 8, 3), QDate(2026, 8, 3).addDays(c.days - 1)};
        const ReportSeries s = seriesFor(ReportPeriod::custom, "2026-08-20 09:00", days);
        EXPECT_EQ(s.labels, c.labels);
        // The final boundary is midnight after the last picked day.
        EXPECT_EQ(s.boundaries.last(), QDateTime(days.last.addDays(1), QTime(0, 0)));
    }
}

TEST(ReportSeries, ProfitIsTheRealisedShareOfEachSale)
{
    // 1000 sold at a cost of 600, 500 paid: profit 400, realised 200; a free sale adds nothing.
    Invoice halfPaid = sale(at("2026-08-05 10:00"), 1000, 500, PaymentMethod::cash, "راوتر", 600);
    Invoice free = sale(at("2026-08-05 11:00"), 0, 0, PaymentMethod::cash, "هدية", 50);
    const ReportSeries s =
        seriesFor(ReportPeriod::today, "2026-08-05 12:00", std::nullopt, {halfPaid, free});
    // 10:00 falls in bucket 2, 08:00–12:00, together with the free 11:00 sale.
    EXPECT_EQ(s.revenue[2], 1000);
    EXPECT_DOUBLE_EQ(s.profit[2], 200);
}

TEST(ReportSeries, HourLabels)
{
    // Twelve-hour labels: midnight is 12 with the morning suffix, and noon is 12 with the
    // afternoon suffix.
    EXPECT_EQ(hourLabel(at("2026-08-05 00:00")), "12ص");
    EXPECT_EQ(hourLabel(at("2026-08-05 11:00")), "11ص");
    EXPECT_EQ(hourLabel(at("2026-08-05 12:00")), "12م");
    EXPECT_EQ(hourLabel(at("2026-08-05 16:00")), "4م");
}

} // namespace
