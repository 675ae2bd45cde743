/*
 * Tests `ReportsScreenState`, which keeps the chosen period, any custom days, the three input
 * lists, the profit toggle and an export flag, and computes figures on demand from a clock
 * function given at construction. The fixture's clock reads the `now` member, so assigning `now`
 * moves time for later calls. `exportFigures` returns a callable holding a snapshot, and the test
 * checks that this snapshot is unaffected by later changes and can run on another thread.
 */
#include "app/screens/reports/reports_screen_state.h"
#include "tests/app/screens/reports/report_fixtures.h"

#include <gtest/gtest.h>

#include <future>

using namespace zelvanor;
using zelvanor::testing::at;
using zelvanor::testing::payment;
using zelvanor::testing::sale;

namespace {

class ReportsStateTest : public ::testing::Test
{
protected:
    QDateTime now = at("2026-08-05 18:00");
    // `now` is declared first, so it is set before the state's clock can be called; the lambda
    // reads it through `this` on each call.
    ReportsScreenState state{[this] { return now; }};
};

TEST_F(ReportsStateTest, StartsOnTheMonthWaitingForAllThreeLists)
{
    EXPECT_EQ(state.period(), ReportPeriod::month);
    EXPECT_FALSE(state.customRange());
    EXPECT_FALSE(state.showsProfit());
    EXPECT_FALSE(state.isExporting());
    state.setInvoices({});
    state.setPayments({});
    // `hasData` becomes true only after all three setters have run, even when every list is empty.
    EXPECT_FALSE(state.hasData());
    state.setCustomers({});
    EXPECT_TRUE(state.hasData());
}

TEST_F(ReportsStateTest, DismissingThePickerFirstLeavesCustomWithoutARange)
{
    state.setInvoices({sale(at("2026-08-02 10:00"), 100), sale(at("2026-07-31 10:00"), 40)});
    EXPECT_TRUE(ReportsScreenState::opensPicker(ReportPeriod::custom));
    EXPECT_FALSE(ReportsScreenState::opensPicker(ReportPeriod::week));
    // Dismissing the picker with no earlier pick switches to custom without days.
    state.finishPicking(std::nullopt);
    EXPECT_EQ(state.period(), ReportPeriod::custom);
    const ReportFigures f = state.figures();
    EXPECT_EQ(f.caption, "اختر فترة مخصصة");
    // The month is August, holding the 100 sale. The previous range is the 31 days before 1
    // August, from 1 July, which holds the 31 July sale.
    EXPECT_EQ(f.revenue, 100);        // the month's figures
    EXPECT_EQ(f.previousRevenue, 40); // against the 31 days before the 1st
    EXPECT_EQ(f.previousRange.start, at("2026-07-01 00:00"));
}

TEST_F(ReportsStateTest, ALaterDismissKeepsTheEarlierRange)
{
    const PickedDays days{QDate(2026, 8, 1), QDate(2026, 8, 3)};
    state.finishPicking(days);
    state.selectPeriod(ReportPeriod::today);
    // Dismissing after an earlier pick goes back to custom with those same days.
    state.finishPicking(std::nullopt);
    EXPECT_EQ(state.period(), ReportPeriod::custom);
    EXPECT_EQ(state.customRange(), days);
    EXPECT_EQ(state.figures().caption, "1/8/2026 — 3/8/2026");
    // Days given the wrong way round are put in order.
    state.finishPicking(PickedDays{QDate(2026, 8, 4), QDate(2026, 8, 2)});
    EXPECT_EQ(state.customRange(), (PickedDays{QDate(2026, 8, 2), QDate(2026, 8, 4)}));
}

TEST_F(ReportsStateTest, PickerLimits)
{
    const auto limits = state.pickerLimits();
    // The first day is fixed; the last day is the day after the clock's date, so 5 August gives 6
    // August and 31 December gives 1 January.
    EXPECT_EQ(limits.firstDay, QDate(2024, 1, 1));
    EXPECT_EQ(limits.lastDay, QDate(2026, 8, 6));
    now = at("2026-12-31 23:30");
    EXPECT_EQ(state.pickerLimits().lastDay, QDate(2027, 1, 1));
}

TEST_F(ReportsStateTest, OneExportAtATime)
{
    EXPECT_TRUE(state.beginExport());
    // While an export is running, `beginExport` refuses; `endExport` allows the next one.
    EXPECT_FALSE(state.beginExport());
    EXPECT_TRUE(state.isExporting());
    state.endExport();
    EXPECT_TRUE(state.beginExport());
}

TEST_F(ReportsStateTest, FiguresFollowTheClockAndTheLists)
{
    state.setInvoices({sale(at("2026-08-05 10:00"), 100)});
    state.setPayments({payment(at("2026-08-05 11:00"), 60)});
    state.setCustomers({});
    state.selectPeriod(ReportPeriod::today);
    // The 100 sale plus the 60 payment.
    EXPECT_EQ(state.figures().received, 160);
    // Figures are recomputed from the clock on each call, not cached.
    now = at("2026-08-06 09:00"); // the next day: today is empty, yesterday holds the sale
    const ReportFigures f = state.figures();
    EXPECT_EQ(f.revenue, 0);
    EXPECT_EQ(f.previousRevenue, 100);
    EXPECT_EQ(f.previousReceived, 160);
}

TEST_F(ReportsStateTest, ExportFiguresAreThoseOfThePressWhereverAndWheneverComputed)
{
    // The month's two sales, newest first, one owed in part; July's sale stays out.
    state.setInvoices({sale(at("2026-08-04 10:00"), 300, 100, PaymentMethod::cash, "كيبل", 200),
                       sale(at("2026-08-02 10:00"), 100), sale(at("2026-07-31 10:00"), 40)});
    state.setCustomers({});
    state.setPayments({});
    const ReportFigures shown = state.figures();
    // The snapshot is taken here, at the press, with the month period and these lists.
    const auto gather = state.exportFigures();

    // A delivery, another period and a later clock after the press change nothing of it.
    state.setInvoices({});
    state.selectPeriod(ReportPeriod::today);
    now = at("2026-09-10 09:00");
    // `std::launch::async` runs the callable on another thread, and `get` waits for its result.
    const ReportExportFigures f = std::async(std::launch::async, gather).get();

    EXPECT_EQ(f.caption, shown.caption);
    ASSERT_EQ(f.invoices.size(), 2);
    EXPECT_EQ(f.invoices[0].total, 300);
    EXPECT_EQ(f.invoices[1].total, 100);
    // 300 + 100, with 300 − 100 = 200 still owed; the 31 July sale is outside August.
    EXPECT_EQ(f.revenue, 400);
    EXPECT_EQ(f.newCredit, 200);
    EXPECT_EQ(f.profit, shown.profit);
    EXPECT_NE(f.profit, 0);
}

} // namespace
