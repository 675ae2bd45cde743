/*
 * Tests `computeReportFigures`, which turns invoices, debt payments and customers into figures for
 * a period and for the period before it, measured from an explicit clock. The tests also cover the
 * ordered KPI row, each KPI's percentage change with its trend badge, the all-zero result for
 * empty input, and debts, which are counted regardless of the period. Undated invoices and
 * payments fall into no period.
 */
#include "app/screens/reports/report_figures.h"
#include "app/widgets/trend_badge.h"
#include "tests/app/screens/reports/report_fixtures.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::testing::at;
using zelvanor::testing::customer;
using zelvanor::testing::payment;
using zelvanor::testing::sale;

namespace {

TEST(ReportFigures, PeriodFiguresAgainstThePeriodBefore)
{
    ReportInputs lists;
    lists.invoices = {
        sale(std::nullopt, 99999), // not dated yet
        sale(at("2026-08-05 12:00"), 1000, 400, PaymentMethod::masterCard, "راوتر", 500),
        sale(at("2026-08-05 10:00"), 300, -1, PaymentMethod::zainCash),
        sale(at("2026-08-05 09:00"), 200, -1, PaymentMethod::cash),
        sale(at("2026-08-04 09:00"), 800, 600, PaymentMethod::cash), // yesterday
        sale(at("2026-08-03 09:00"), 5000),                          // two days ago
    };
    lists.payments = {payment(at("2026-08-05 11:00"), 150), payment(at("2026-08-04 11:00"), 50),
                      payment(std::nullopt, 7000)};
    // The `today` period at 18:00 on 5 August covers the three 5 August sales; the 4 August sale
    // is the previous period, and the 3 August sale is in neither.
    const ReportFigures f =
        computeReportFigures(lists, ReportPeriod::today, std::nullopt, at("2026-08-05 18:00"));

    EXPECT_EQ(f.invoiceCount, 3);
    EXPECT_EQ(f.previousCount, 1);
    // 1000 + 300 + 200 from the three sales of the day.
    EXPECT_EQ(f.revenue, 1500); // debt payments never count as sales
    EXPECT_EQ(f.previousRevenue, 800);
    // The credit sale has a margin of 500 and was 400 of 1000 paid, so it counts 500 × 0.4 = 200;
    // the other two sales have no cost and were fully paid.
    EXPECT_DOUBLE_EQ(f.profit, (1000 - 500) * 0.4 + 300 + 200); // the credit sale in part
    EXPECT_EQ(f.newCredit, 600);
    // The mix counts amounts received, not totals: the card sale adds its 400 paid, not 1000, and
    // the 150 debt payment is counted under cash.
    EXPECT_EQ(f.paymentMix.cash, 200 + 150);
    EXPECT_EQ(f.paymentMix.masterCard, 400);
    EXPECT_EQ(f.paymentMix.zainCash, 300);
    // 400 + 300 + 200 from sales plus the 150 payment.
    EXPECT_EQ(f.received, 1050);
    // 600 paid on the 4 August sale plus that day's 50 payment.
    EXPECT_EQ(f.previousReceived, 650);
    EXPECT_EQ(f.caption, "5/8/2026");
    ASSERT_EQ(f.invoices.size(), 3); // newest first, as listed
    EXPECT_EQ(f.invoices.first().total, 1000);
}

TEST(ReportFigures, KpiRowInOrderWithTheirChanges)
{
    ReportInputs lists;
    lists.invoices = {sale(at("2026-08-05 12:00"), 300), sale(at("2026-08-04 12:00"), 200),
                      sale(at("2026-08-04 13:00"), 100)};
    const QList<ReportKpi> kpis =
        computeReportFigures(lists, ReportPeriod::today, std::nullopt, at("2026-08-05 18:00"))
            .kpis();
    // Yesterday's two sales add up to 300, matching today's revenue, while the invoice count falls
    // from 2 to 1.
    ASSERT_EQ(kpis.size(), 4);
    EXPECT_EQ(kpis[0].title, "إجمالي المبيعات");
    EXPECT_EQ(kpis[1].title, "صافي الربح");
    EXPECT_EQ(kpis[2].title, "عدد الفواتير");
    EXPECT_EQ(kpis[3].title, "المبلغ الواصل");
    EXPECT_TRUE(kpis[2].isCount);
    EXPECT_DOUBLE_EQ(kpis[0].change(), 0);   // 300 against 300
    EXPECT_DOUBLE_EQ(kpis[2].change(), -50); // 1 invoice against 2
}

// One row gives the current and previous values, the expected percentage change, and the expected
// badge direction and text.
struct ChangeCase
{
    double current;
    double previous;
    double change;
    bool up;
    const char *badge;
};

TEST(ReportFigures, ChangeAndItsBadge)
{
    // With a previous value of 0, a positive current value counts as +100 and 0 against 0 as 0.
    // The badge shows the size of the change rounded, so −33.33 shows as "33%"; a current value of
    // −0.0 still reads as down by 100.
    const QList<ChangeCase> cases = {
        {0, 0, 0, true, "0%"},
        {250, 0, 100, true, "100%"},
        {0, 200, -100, false, "100%"},
        {300, 200, 50, true, "50%"},
        {200, 300, -100.0 / 3, false, "33%"},
        {-0.0, 5, -100, false, "100%"},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 against %2").arg(c.current).arg(c.previous).toStdString());
        // Fields in order: title, current, previous, and `isCount` set to false.
        const ReportKpi kpi{QString(), c.current, c.previous, false};
        EXPECT_DOUBLE_EQ(kpi.change(), c.change);
        const TrendBadgeLook look = trendBadgeLook(kpi.change());
        EXPECT_EQ(look.up, c.up);
        EXPECT_EQ(look.text, c.badge);
    }
}

TEST(ReportFigures, EmptyPeriodIsAllZeros)
{
    const ReportFigures f =
        computeReportFigures({}, ReportPeriod::week, std::nullopt, at("2026-08-05 18:00"));
    EXPECT_EQ(f.revenue, 0);
    EXPECT_EQ(f.received, 0);
    // A week gives seven series points, all zero here.
    EXPECT_EQ(f.series.revenue, QList<double>(7, 0.0));
    EXPECT_TRUE(f.topProducts.isEmpty());
    // With no products, `topRevenue` is 1.0, not 0.
    EXPECT_EQ(f.topRevenue, 1.0);
    for (const ReportKpi &kpi : f.kpis())
        EXPECT_EQ(kpi.change(), 0);
}

TEST(ReportFigures, DebtsIgnoreThePeriod)
{
    ReportInputs lists;
    Invoice oldCredit = sale(at("2026-06-01 10:00"), 500, 100);
    oldCredit.customerPhone = QStringLiteral("0770");
    lists.invoices = {oldCredit};
    lists.customers = {customer("علي", "0770", 400), customer("سامي", "0780", 0)};
    const ReportFigures f =
        computeReportFigures(lists, ReportPeriod::today, std::nullopt, at("2026-08-05 18:00"));
    // Only customers with a non-zero debt are counted, so the 0-debt customer is left out.
    EXPECT_EQ(f.debts.count(), 1);
    EXPECT_EQ(f.debts.total, 400);
    // The credit sale linked by phone dates from 1 June 10:00; 5 August 18:00 is 30 + 31 + 4 = 65
    // days later.
    EXPECT_EQ(f.oldestUnpaidDays, 65);
}

} // namespace
