/*
 * Tests how a report period and the clock give a half-open date range, the equal-length range just
 * before it and a caption, using a parameterised table. It also checks range membership at the
 * edges and the tab and month names. `reportRangeFor` produces the range, `previousRangeFor`
 * derives the earlier one from it, and `reportRangeLabel` captions it, with a different caption
 * when custom days are missing.
 */
#include "app/screens/reports/report_period.h"
#include "tests/app/screens/reports/report_fixtures.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::testing::at;

namespace {

// `start` and `end` are the expected range, with `end` excluded; `previousStart` and `previousEnd`
// are the range just before it. All are written in the fixture's "yyyy-MM-dd HH:mm" format.
struct RangeCase
{
    const char *name;
    ReportPeriod period;
    const char *now;
    std::optional<PickedDays> custom;
    const char *start;
    const char *end;
    const char *previousStart;
    const char *previousEnd;
    const char *caption;
};

class ReportRangeTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(ReportRangeTest, RangeComparisonAndCaption)
{
    const RangeCase &c = GetParam();
    const ReportRange range = reportRangeFor(c.period, at(c.now), c.custom);
    EXPECT_EQ(range.start, at(c.start));
    EXPECT_EQ(range.end, at(c.end));
    // The previous range is derived from the computed range, not from the clock.
    const ReportRange previous = previousRangeFor(c.period, range);
    EXPECT_EQ(previous.start, at(c.previousStart));
    EXPECT_EQ(previous.end, at(c.previousEnd));
    // The third argument says whether custom days were picked.
    EXPECT_EQ(reportRangeLabel(c.period, range, c.custom.has_value()),
              QString::fromUtf8(c.caption));
}

// One picked day, 3 August to 3 August; the ten-day pick is 25 July to 3 August inclusive.
const PickedDays kOneDay{QDate(2026, 8, 3), QDate(2026, 8, 3)};
const PickedDays kTenDays{QDate(2026, 7, 25), QDate(2026, 8, 3)};

// Today runs from midnight to the next midnight. The week is the last seven days including today,
// so 5 August starts on 30 July. A month is compared with the calendar month before it, and
// January wraps to the previous year's December. Custom ranges end the day after the last pick:
// ten days to 3 August end on 4 August, and the previous range is 15 to 25 July. Without picks,
// March's 31 days reach back past February's 28, to 29 January.
INSTANTIATE_TEST_SUITE_P(
    Periods, ReportRangeTest,
    ::testing::Values(RangeCase{"today", ReportPeriod::today, "2026-08-05 14:30", std::nullopt,
                                "2026-08-05 00:00", "2026-08-06 00:00", "2026-08-04 00:00",
                                "2026-08-05 00:00", "5/8/2026"},
                      RangeCase{"todayJustAfterMidnight", ReportPeriod::today, "2026-08-05 00:00",
                                std::nullopt, "2026-08-05 00:00", "2026-08-06 00:00",
                                "2026-08-04 00:00", "2026-08-05 00:00", "5/8/2026"},
                      RangeCase{"weekIsTheLastSevenDays", ReportPeriod::week, "2026-08-05 09:00",
                                std::nullopt, "2026-07-30 00:00", "2026-08-06 00:00",
                                "2026-07-23 00:00", "2026-07-30 00:00", "30/7/2026 — 5/8/2026"},
                      RangeCase{"month", ReportPeriod::month, "2026-08-31 23:59", std::nullopt,
                                "2026-08-01 00:00", "2026-09-01 00:00", "2026-07-01 00:00",
                                "2026-08-01 00:00", "آب 2026"},
                      RangeCase{"januaryAgainstDecember", ReportPeriod::month, "2027-01-01 08:00",
                                std::nullopt, "2027-01-01 00:00", "2027-02-01 00:00",
                                "2026-12-01 00:00", "2027-01-01 00:00", "كانون الثاني 2027"},
                      RangeCase{"decemberEndsInJanuary", ReportPeriod::month, "2026-12-15 08:00",
                                std::nullopt, "2026-12-01 00:00", "2027-01-01 00:00",
                                "2026-11-01 00:00", "2026-12-01 00:00", "كانون الأول 2026"},
                      RangeCase{"customOfOneDay", ReportPeriod::custom, "2026-08-05 09:00", kOneDay,
                                "2026-08-03 00:00", "2026-08-04 00:00", "2026-08-02 00:00",
                                "2026-08-03 00:00", "3/8/2026 — 3/8/2026"},
                      RangeCase{"customOfTenDays", ReportPeriod::custom, "2026-08-05 09:00",
                                kTenDays, "2026-07-25 00:00", "2026-08-04 00:00",
                                "2026-07-15 00:00", "2026-07-25 00:00", "25/7/2026 — 3/8/2026"},
                      // Without picked days: the month's figures, compared with as many days before
                      // it (31 days before 1 March), not with February.
                      RangeCase{"customWithoutRange", ReportPeriod::custom, "2026-03-10 09:00",
                                std::nullopt, "2026-03-01 00:00", "2026-04-01 00:00",
                                "2026-01-29 00:00", "2026-03-01 00:00", "اختر فترة مخصصة"}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

// The start is inside the range, the end is outside it, and an undated value is in no range.
TEST(ReportRange, StartIsInsideEndIsOutsideAndUndatedIsNowhere)
{
    const ReportRange range{at("2026-08-05 00:00"), at("2026-08-06 00:00")};
    EXPECT_TRUE(range.contains(at("2026-08-05 00:00")));
    EXPECT_TRUE(range.contains(at("2026-08-05 23:59")));
    EXPECT_FALSE(range.contains(at("2026-08-06 00:00")));
    EXPECT_FALSE(range.contains(at("2026-08-04 23:59")));
    EXPECT_FALSE(range.contains(std::nullopt));
}

TEST(ReportRange, TabLabelsAndMonthNamesInOrder)
{
    QStringList labels;
    for (ReportPeriod period : kReportPeriods)
        labels << reportPeriodLabel(period);
    // `kReportPeriods` lists the tabs in this order.
    EXPECT_EQ(labels, (QStringList{"اليوم", "هذا الأسبوع", "هذا الشهر", "فترة مخصصة"}));
    EXPECT_EQ(monthName(1), "كانون الثاني");
    EXPECT_EQ(monthName(2), "شباط");
    EXPECT_EQ(monthName(10), "تشرين الأول");
    EXPECT_EQ(monthName(12), "كانون الأول");
}

} // namespace
