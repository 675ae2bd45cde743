/*
 * Tests DashboardFigures::compute and the dashboard time texts against a fixed "now". The figures
 * cover records counted as today, from local midnight with no upper bound, and changes against
 * yesterday. They also cover how credit sales split between paid and owed, and the age of the
 * oldest unpaid debt. Top products are ranked by line name, and stock and debtor lists are checked
 * too. The seven-day chart windows and today's sales-and-payments feed are tested as well. Small
 * builders create invoices, payments, customers and products with only the fields a case needs.
 */
#include "app/models/percent_change.h"
#include "app/screens/dashboard/dashboard_figures.h"
#include "app/screens/dashboard/dashboard_time_text.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zelvanor;

namespace {

// "Now" in every test: 15:00 local time on a plain day; today starts at its midnight.
const QDateTime kNow(QDate(2026, 3, 18), QTime(15, 0));
const QDateTime kToday(QDate(2026, 3, 18), QTime(0, 0));

// Only the date moves back; the time defaults to 10:00, so a one-day call lands firmly inside
// yesterday.
QDateTime daysAgo(int days, QTime time = QTime(10, 0))
{
    return QDateTime(kNow.date().addDays(-days), time);
}

// A negative paid amount means fully paid. The single line has quantity 1, is priced at the total
// and costs half of it, so its profit is half the sale.
Invoice sale(double total, std::optional<QDateTime> at, double paid = -1,
             PaymentMethod method = PaymentMethod::cash)
{
    Invoice invoice;
    invoice.total = total;
    invoice.paidAmount = paid < 0 ? total : paid;
    invoice.paymentMethod = method;
    invoice.createdAt = at;
    invoice.items = {{QStringLiteral("p"), QStringLiteral("راوتر"), total, total / 2, 1}};
    return invoice;
}

// The name and phone are what later checks use to link a sale to a customer or payer.
Invoice creditSale(double total, double paid, const QString &name, const QString &phone,
                   std::optional<QDateTime> at)
{
    Invoice invoice = sale(total, at, paid);
    invoice.customerName = name;
    invoice.customerPhone = phone;
    return invoice;
}

DebtPayment payment(double amount, std::optional<QDateTime> at,
                    const QString &name = QStringLiteral("سعد"))
{
    DebtPayment p;
    p.customerName = name;
    p.amount = amount;
    p.createdAt = at;
    return p;
}

Customer customer(const QString &name, const QString &phone, double debt)
{
    Customer c;
    c.name = name;
    c.phone = phone;
    c.debt = debt;
    return c;
}

// The reorder level defaults to 3, so any quantity up to 3 counts as low stock in these tests.
Product product(const QString &name, double price, qint64 quantity, qint64 reorderLevel = 3)
{
    Product p;
    p.name = name;
    p.price = price;
    p.quantity = quantity;
    p.reorderLevel = reorderLevel;
    return p;
}

// The lists are moved into the figures, and feed and list entries point into f.lists(), not into
// the caller's copy.
DashboardFigures figuresOf(DashboardLists lists)
{
    return DashboardFigures::compute(std::move(lists), kNow);
}

} // namespace

// Every dated figure ignores undated records, but debtorCount comes from the customers' debts and
// still counts سعد.
TEST(DashboardFigures, AnUndatedRecordEntersNoDatedFigureChartOrFeed)
{
    DashboardLists lists;
    lists.invoices = {sale(500, std::nullopt), creditSale(90, 0, "سعد", "0770", std::nullopt)};
    lists.payments = {payment(70, std::nullopt)};
    Expense expense;
    expense.amount = 40;
    lists.expenses = {expense};
    lists.customers = {customer(QStringLiteral("سعد"), QStringLiteral("0770"), 90)};
    const DashboardFigures f = figuresOf(lists);

    EXPECT_EQ(f.todaySales, 0);
    EXPECT_EQ(f.todayProfit, 0);
    EXPECT_EQ(f.invoicesToday(), 0);
    EXPECT_EQ(f.paymentMix.credit, 0);
    EXPECT_EQ(f.debtPaidToday, 0);
    EXPECT_EQ(f.receivedToday(), 0);
    EXPECT_EQ(f.expensesToday, 0);
    EXPECT_EQ(f.sevenDaySales, QList<double>(7, 0.0));
    EXPECT_TRUE(f.feed.isEmpty());
    EXPECT_TRUE(f.topProducts.isEmpty());
    EXPECT_EQ(f.oldestUnpaidDebtDays, 0);
    // Undated figures still count the customer.
    EXPECT_EQ(f.debtorCount(), 1);
}

// Sales from midnight onward count as today, even ones dated after now. Today is 1 + 2 + 4 = 7 and
// yesterday is 8 + 16 = 24, so the change is percentChange(7, 24).
TEST(DashboardFigures, TodayStartsAtLocalMidnightAndHasNoEnd)
{
    DashboardLists lists;
    lists.invoices = {
        sale(1, kNow.addSecs(3 * 3600)),  // later today
        sale(2, kNow.addDays(2)),         // after today: still today's
        sale(4, kToday),                  // midnight itself
        sale(8, kToday.addMSecs(-1)),     // yesterday's last moment
        sale(16, kToday.addSecs(-86400)), // yesterday's first moment
        sale(32, kToday.addSecs(-86401)), // the day before
    };
    const DashboardFigures f = figuresOf(lists);
    EXPECT_EQ(f.todaySales, 1 + 2 + 4);
    EXPECT_EQ(f.invoicesToday(), 3);
    EXPECT_DOUBLE_EQ(f.salesChange, percentChange(7, 24));
}

// The change is (current - previous) / previous × 100, with a zero previous giving 100 or 0. For
// example, -50 from -100 gives 50 / -100 × 100 = -50.
TEST(DashboardFigures, PercentChangeRules)
{
    struct Case
    {
        double current, previous, change;
    };
    const QList<Case> cases = {
        {50, 0, 100},           {0, 0, 0},        {0, 50, -100}, {300, 200, 50},
        {200, 300, -100.0 / 3}, {-50, -100, -50}, // a negative previous divides with its sign
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(percentChange(c.current, c.previous), c.change)
            << c.current << " from " << c.previous;

    // Through the figures: sales and profit changes against yesterday's invoices.
    struct Days
    {
        QList<double> today, yesterday;
        double change;
    };
    // 100 against nothing gives 100, nothing against nothing gives 0, and nothing against 100
    // gives -100. Profit is half of sales, so it follows the same changes.
    const QList<Days> days = {{{100}, {}, 100}, {{}, {}, 0}, {{}, {80, 20}, -100}};
    for (const Days &d : days) {
        DashboardLists lists;
        for (double total : d.today)
            lists.invoices.append(sale(total, kToday.addSecs(3600)));
        for (double total : d.yesterday)
            lists.invoices.append(sale(total, daysAgo(1)));
        const DashboardFigures f = figuresOf(lists);
        EXPECT_EQ(f.salesChange, d.change);
        EXPECT_EQ(f.profitChange, d.change);
    }
}

// A sale of 100 paid 40 in cash puts 40 under cash and 60 under credit. The shares are in the
// order cash, master card, zain cash, credit.
TEST(DashboardFigures, ACreditSalePaidInPartSplitsIntoPaidAndOwed)
{
    DashboardLists lists;
    lists.invoices = {
        creditSale(100, 40, QStringLiteral("سعد"), QStringLiteral("0770"), kNow.addSecs(-60))};
    const DashboardFigures f = figuresOf(lists);
    EXPECT_EQ(f.paymentMix.cash, 40);
    EXPECT_EQ(f.paymentMix.credit, 60);
    EXPECT_EQ(f.receivedToday(), 40);
    EXPECT_EQ(f.netDebtToday(), 60);
    EXPECT_EQ(f.paymentMix.shares(), (QList<double>{0.4, 0, 0, 0.6}));
    EXPECT_EQ(PaymentMix::percentText(f.paymentMix.shares()[0]), QStringLiteral("40%"));
    // Realised profit: half the total is profit, 40 % of it paid.
    EXPECT_DOUBLE_EQ(f.todayProfit, 50 * 0.4);
}

// A debt payment with no sale counts as money received and lowers today's net debt to -60.
// Payments from yesterday are left out.
TEST(DashboardFigures, PaidAmountsGoToTheirMethodAndADebtPaymentAloneNetsBelowZero)
{
    DashboardLists lists;
    lists.payments = {payment(60, kNow.addSecs(-600)), payment(500, daysAgo(1))};
    DashboardFigures f = figuresOf(lists);
    EXPECT_EQ(f.debtPaidToday, 60);
    EXPECT_EQ(f.receivedToday(), 60);
    EXPECT_EQ(f.netDebtToday(), -60);
    EXPECT_EQ(f.paymentMix.credit, 0);
    EXPECT_EQ(f.paymentMix.shares(), QList<double>(4, 0.0)) << "no sale: every share 0";

    lists.invoices = {sale(30, kNow, 30, PaymentMethod::masterCard),
                      sale(20, kNow, 20, PaymentMethod::zainCash), sale(10, kNow)};
    f = figuresOf(lists);
    // Paid amounts go to each sale's method, in the order cash, master card, zain cash, credit.
    // Received is the 60 in sales plus the 60 debt payment.
    EXPECT_EQ(f.paymentMix.values(), (QList<double>{10, 30, 20, 0}));
    EXPECT_EQ(f.receivedToday(), 60 + 60);
}

// Only dated credit sales that left a debt count, and only for a customer whose debt is above 0
// and whose phone text matches exactly. Two such sales remain: 2 days ago, and 9 days ago at
// 16:00. Against now at 15:00, the older is 8 days and 23 hours old.
TEST(DashboardFigures, OldestUnpaidDebtIsTheAgeOfTheOldestCreditSaleToACurrentDebtor)
{
    DashboardLists lists;
    lists.customers = {customer(QStringLiteral("سعد"), QStringLiteral("0770 111"), 150),
                       customer(QStringLiteral("علي"), QStringLiteral("0780"), 0)};
    lists.invoices = {
        creditSale(100, 0, "سعد", "0770 111", daysAgo(2)),
        // Paid back since, yet the sale left a debt: it still counts.
        creditSale(50, 10, "سعد", "0770 111", daysAgo(9, QTime(16, 0))),
        // Not a debtor now, or another text of the phone, or no debt left: none count.
        creditSale(70, 0, "علي", "0780", daysAgo(30)),
        creditSale(70, 0, "سعد", "0770111", daysAgo(40)),
        creditSale(70, 70, "سعد", "0770 111", daysAgo(50)),
        creditSale(70, 0, "سعد", "0770 111", std::nullopt),
    };
    // 8 days and 23 hours: whole days, truncated.
    EXPECT_EQ(figuresOf(lists).oldestUnpaidDebtDays, 8);

    // Dropping the two matching sales leaves none, so the age falls back to 0.
    lists.invoices.removeFirst();
    lists.invoices.removeFirst();
    EXPECT_EQ(figuresOf(lists).oldestUnpaidDebtDays, 0) << "no sale matches a debtor's phone";
}

TEST(DashboardFigures, TopProductsByRevenueKeyedByLineName)
{
    // Each line has quantity 2 at half the revenue and an empty product id, so only the line name
    // groups revenue.
    auto lines = [](QList<std::pair<const char *, double>> named) {
        Invoice invoice = sale(0, kNow.addSecs(-120));
        invoice.items.clear();
        for (const auto &[name, revenue] : named)
            invoice.items.append({QString(), QString::fromUtf8(name), revenue / 2, 0, 2});
        return invoice;
    };
    DashboardLists lists;
    lists.invoices = {
        lines({{"راوتر", 300}, {"كيبل", 50}, {"شاحن", 120}}),
        lines({{"سماعة", 80}, {"راوتر", 100}, {"ماوس", 10}}),
        lines({{"كيبل", 60}}),  // the same name from any product adds up
        sale(9999, daysAgo(1)), // yesterday's sales do not count
    };
    const DashboardFigures f = figuresOf(lists);
    ASSERT_EQ(f.topProducts.size(), 5) << "six names sold, five shown";
    const QStringList names = {QStringLiteral("راوتر"), QStringLiteral("شاحن"),
                               QStringLiteral("كيبل"), QStringLiteral("سماعة"),
                               QStringLiteral("ماوس")};
    // راوتر 300 + 100 = 400 and كيبل 50 + 60 = 110, ranked by revenue; the 9999 sale from
    // yesterday adds nothing.
    const QList<double> revenues = {400, 120, 110, 80, 10};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.topProducts[i].name, names[i]);
        EXPECT_EQ(f.topProducts[i].revenue, revenues[i]);
    }
    EXPECT_EQ(f.topProductsScale, 400);
    // The bar is revenue over scale, so 120 / 400 = 0.3. It has a floor of 0.03 where 1 / 400
    // would be smaller, and a full bar when the scale is 0. An empty shop gets a scale of 1.
    EXPECT_EQ(TopProducts::barFraction(120, 400), 0.3);
    EXPECT_EQ(TopProducts::barFraction(1, 400), 0.03) << "a sliver at least";
    EXPECT_EQ(TopProducts::barFraction(0, 0), 1.0) << "a scale of 0 gives full bars";
    EXPECT_EQ(figuresOf({}).topProductsScale, 1.0);
}

TEST(DashboardFigures, StockAndDebtorListsKeepEveryRecordWhileCountsCountAll)
{
    DashboardLists lists;
    // Quantities 0, 1, 2, 3, 0, 1, 2, 3, 0 are all at or below the level of 3, so all nine are
    // low.
    for (int i = 0; i < 9; ++i)
        lists.products.append(product(QStringLiteral("ناقص %1").arg(i), 10, i % 4));
    lists.products.append(product(QStringLiteral("متوفر"), 5, -2, -3)); // above its level
    // Debts run 10, 20, 30, 10, 20, 30, so six debtors owe 120. The customer at 0 and the one at
    // -20 are not debtors.
    for (int i = 0; i < 6; ++i)
        lists.customers.append(
            customer(QStringLiteral("زبون %1").arg(i), QString(), 10 * (i % 3 + 1)));
    lists.customers.append(customer(QStringLiteral("مسدد"), QString(), 0));
    lists.customers.append(customer(QStringLiteral("دائن"), QString(), -20));
    const DashboardFigures f = figuresOf(lists);

    EXPECT_EQ(f.productCount, 10);
    EXPECT_EQ(f.lowStockCount(), 9);
    EXPECT_EQ(f.lowStock.first()->name, QStringLiteral("ناقص 0")) << "in the list's order";
    EXPECT_EQ(f.lowStock.last()->name, QStringLiteral("ناقص 8"));
    // 10 x (0+1+2+3+0+1+2+3+0) + 5 x -2: a negative quantity lowers the value.
    EXPECT_EQ(f.stockValue, 120 - 10);
    EXPECT_EQ(f.debtorCount(), 6);
    EXPECT_EQ(f.outstandingDebts, 2 * (10 + 20 + 30));
    // Debtors are ordered by debt, largest first.
    for (qsizetype i = 1; i < f.debtors.size(); ++i)
        EXPECT_GE(f.debtors[i - 1]->debt, f.debtors[i]->debt);
    EXPECT_EQ(f.debtors.first()->debt, 30);
}

// Window k covers one day from k - 6 days after midnight, ending with today's window. Sales one
// day after now fall past the last window, as does anything before the first window's start. 64
// lands three days back and 8 lands yesterday.
TEST(DashboardFigures, SevenWindowsOfADayEndingWithToday)
{
    DashboardLists lists;
    lists.invoices = {
        sale(1, kNow.addDays(1)),                    // after today's window: not charted
        sale(2, kToday.addSecs(86400 - 1)),          // today's window's last second
        sale(4, kToday),                             // today
        sale(8, kToday.addSecs(-1)),                 // yesterday
        sale(16, kToday.addSecs(-6 * 86400)),        // the first window's start
        sale(32, kToday.addSecs(-6 * 86400 - 1)),    // just before it
        sale(64, kToday.addSecs(-3 * 86400 + 7200)), // three days ago
    };
    const DashboardFigures f = figuresOf(lists);
    EXPECT_EQ(f.sevenDaySales, (QList<double>{16, 0, 0, 64, 0, 8, 2 + 4}));
}

// The feed holds today's sales and payments, newest first, as pointers into the figures' own
// lists. Yesterday's sale and payment are left out.
TEST(DashboardFigures, TodaysFeedJoinsSalesAndPaymentsNewestFirst)
{
    DashboardLists lists;
    lists.invoices = {
        creditSale(300, 100, QStringLiteral("سعد"), "0770", kNow.addSecs(-600)),
        sale(50, kNow.addSecs(-7200)),
        creditSale(80, 0, QStringLiteral("سعد"), "0770", daysAgo(20)),
        creditSale(80, 80, QStringLiteral("سعد"), "0770", daysAgo(21)), // left no debt
        creditSale(10, 0, QStringLiteral("سعد "), "0770", daysAgo(22)), // another name text
        creditSale(25, 0, QStringLiteral("سعد"), "0770", std::nullopt),
        sale(70, daysAgo(1)),
    };
    lists.payments = {payment(40, kNow.addSecs(-60)), payment(20, kNow.addSecs(-3600)),
                      payment(15, daysAgo(1))};
    const DashboardFigures f = figuresOf(lists);

    ASSERT_EQ(f.feed.size(), 4);
    EXPECT_EQ(f.feed[0].payment, &f.lists().payments[0]);
    EXPECT_EQ(f.feed[1].invoice, &f.lists().invoices[0]);
    EXPECT_EQ(f.feed[2].payment, &f.lists().payments[1]);
    EXPECT_EQ(f.feed[3].invoice, &f.lists().invoices[1]);
    EXPECT_EQ(f.feed[0].time, kNow.addSecs(-60));

    // The payer's sales that left a debt, any day, dated or not, matched by name.
    const QList<const Invoice *> credit = f.creditInvoicesOf(*f.feed[0].payment);
    ASSERT_EQ(credit.size(), 3);
    EXPECT_EQ(credit[0], &f.lists().invoices[0]);
    EXPECT_EQ(credit[1], &f.lists().invoices[2]);
    EXPECT_EQ(credit[2], &f.lists().invoices[5]);
    EXPECT_TRUE(f.creditInvoicesOf(payment(1, kNow, QStringLiteral("غريب"))).isEmpty());
}

TEST(DashboardFigures, AnEmptyShopGivesZerosEverywhere)
{
    const DashboardFigures f = figuresOf({});
    EXPECT_EQ(f.todaySales, 0);
    EXPECT_EQ(f.salesChange, 0);
    EXPECT_EQ(f.stockValue, 0);
    EXPECT_EQ(f.oldestUnpaidDebtDays, 0);
    EXPECT_EQ(f.sevenDaySales, QList<double>(7, 0.0));
    EXPECT_TRUE(f.feed.isEmpty() && f.lowStock.isEmpty() && f.debtors.isEmpty());
}

// Midnight and noon both read as 12 with the matching mark. A missing time gives an empty time
// text or a dash for date and time.
TEST(DashboardTimeText, TwelveHourClockAndDates)
{
    const QDate day(2026, 8, 9);
    EXPECT_EQ(dashboardTimeText(QDateTime(day, QTime(0, 5))), QStringLiteral("12:05 ص"));
    EXPECT_EQ(dashboardTimeText(QDateTime(day, QTime(12, 30))), QStringLiteral("12:30 م"));
    EXPECT_EQ(dashboardTimeText(QDateTime(day, QTime(13, 7))), QStringLiteral("01:07 م"));
    EXPECT_EQ(dashboardTimeText(std::nullopt), QString());
    EXPECT_EQ(dashboardDateTimeText(QDateTime(day, QTime(13, 7))),
              QStringLiteral("2026-08-09 · 01:07 م"));
    EXPECT_EQ(dashboardDateTimeText(std::nullopt), QStringLiteral("—"));
}
