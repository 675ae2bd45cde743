/*
 * Tests the sales-history state with a clock injected as a lambda that reads the fixture's now, so
 * a test moves the day by assigning to now. Invoices and debt payments are built by small helpers
 * and passed in through setInvoices and setPayments. The tests then check which records fall
 * inside the picked date range, the order and titles of the merged entries, the received total,
 * and how picking one end of the range moves the other.
 */
#include "app/screens/sales_history/sales_history_screen_state.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// A QDateTime built from a date and a time alone is in local time.
QDateTime at(int y, int m, int d, int h = 12, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// A negative total means "same as paid", so the default −1 gives a fully paid sale. Passing a
// total above paid makes a credit sale.
Invoice sale(std::optional<QDateTime> createdAt, double paid, double total = -1,
             std::optional<QString> name = std::nullopt)
{
    Invoice i;
    i.createdAt = createdAt;
    i.paidAmount = paid;
    i.total = total < 0 ? paid : total;
    i.customerName = name;
    return i;
}

DebtPayment payment(std::optional<QDateTime> createdAt, double amount, const QString &name)
{
    DebtPayment p;
    p.createdAt = createdAt;
    p.amount = amount;
    p.customerName = name;
    return p;
}

QStringList titles(const HistoryEntries &entries)
{
    QStringList out;
    for (qsizetype row = 0; row < entries.size(); ++row)
        out.append(entries.title(row) + " " + QString::number(entries.received(row)));
    return out;
}

// "Now" is 9 August 2026, 10:00 local time, until a test moves it.
class HistoryStateTest : public ::testing::Test
{
protected:
    QDateTime now = at(2026, 8, 9, 10);
    // The lambda captures this and reads now on every call. Later assignments to now take effect,
    // but the range does not follow the clock on its own.
    SalesHistoryScreenState state{"s1", [this] { return now; }};
};

} // namespace

TEST_F(HistoryStateTest, TheRangeIsWholeLocalDaysWithBothEndsIncluded)
{
    EXPECT_EQ(state.from(), QDate(2026, 8, 9));
    EXPECT_EQ(state.to(), QDate(2026, 8, 9));
    state.pickFrom(QDate(2026, 8, 7));
    struct Case
    {
        std::optional<QDateTime> time;
        bool in;
    };
    // The boundaries: the last millisecond of the 6th is out and midnight of the 7th is in; the
    // last millisecond of the 9th is in and midnight of the 10th is out. A UTC time for the same
    // instant counts as local, and a missing time is never in range.
    const Case cases[] = {
        {at(2026, 8, 6, 23, 59, 59, 999), false},
        {at(2026, 8, 7, 0, 0), true},
        {at(2026, 8, 8, 13, 0), true},
        {at(2026, 8, 9, 23, 59), true},
        {at(2026, 8, 9, 23, 59, 59, 999), true},
        {at(2026, 8, 10, 0, 0), false},
        {at(2026, 8, 9, 23, 59).toUTC(), true}, // compared in local time, whatever its zone
        {std::nullopt, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(state.inRange(c.time), c.in)
            << (c.time ? c.time->toString().toStdString() : "none");
}

TEST_F(HistoryStateTest, EntriesAndTheReceivedTotalCountOnlyDatedRecordsOfTheRange)
{
    state.pickFrom(QDate(2026, 8, 8));
    // As the live lists deliver them: newest first, not yet dated last.
    state.setInvoices({
        sale(at(2026, 8, 10, 0, 0), 1000, -1, "غدا"),
        sale(at(2026, 8, 9, 23, 59), 700, -1, "علي"),
        sale(at(2026, 8, 9, 9, 0), 0, 5000, "دين"), // a credit sale with nothing paid
        sale(at(2026, 8, 8, 0, 0), 300, -1, ""),
        sale(at(2026, 8, 7, 23, 59), 50),
        sale(std::nullopt, 999, -1, "لم يؤكد"),
    });
    state.setPayments({
        payment(at(2026, 8, 9, 12, 0), 2000, "زهراء"),
        payment(at(2026, 8, 9, 9, 0), 10, "نفس الوقت"),
        payment(std::nullopt, 77, "لم يؤكد"),
    });
    // Invoices and payments are merged newest first. At the same 9:00, the invoice comes before
    // the payment. The 10th at 00:00, the 7th at 23:59 and the undated records are dropped.
    const HistoryEntries &entries = state.entries();
    EXPECT_EQ(titles(entries),
              QStringList({"فاتورة — علي 700", "تسديد دين — زهراء 2000", "فاتورة — دين 0",
                           "تسديد دين — نفس الوقت 10", "فاتورة بيع 300"}));
    // Received sums what was paid: 700 + 0 + 300 + 2000 + 10 = 3010. The credit sale adds 0, not
    // its 5000 total.
    EXPECT_DOUBLE_EQ(state.received(), 700 + 0 + 300 + 2000 + 10);
    EXPECT_TRUE(entries.isCredit(2));
    EXPECT_FALSE(entries.isCredit(0));
    EXPECT_FALSE(entries.isCredit(1));
    EXPECT_EQ(entries.date(0), at(2026, 8, 9, 23, 59));
}

TEST_F(HistoryStateTest, AnInvoiceWithoutACustomerNameIsASale)
{
    state.setInvoices(
        {sale(at(2026, 8, 9, 9), 1, -1, std::nullopt), sale(at(2026, 8, 9, 8), 2, -1, "")});
    EXPECT_EQ(titles(state.entries()), QStringList({"فاتورة بيع 1", "فاتورة بيع 2"}));
}

TEST_F(HistoryStateTest, ARangeWithoutRecordsOrAFailedListIsEmptyWithNothingReceived)
{
    EXPECT_TRUE(state.entries().isEmpty());
    EXPECT_DOUBLE_EQ(state.received(), 0);
    state.setInvoices({sale(at(2026, 8, 9, 9), 100)});
    state.setPayments({payment(at(2026, 8, 9, 9), 5, "ع")});
    EXPECT_DOUBLE_EQ(state.received(), 105);
    // A failed invoice list drops the invoices from the total, leaving only the payment of 5.
    state.setInvoicesFailed();
    EXPECT_DOUBLE_EQ(state.received(), 5);
    state.pickFrom(QDate(2025, 1, 1));
    state.pickTo(QDate(2025, 1, 31));
    EXPECT_TRUE(state.entries().isEmpty());
    EXPECT_DOUBLE_EQ(state.received(), 0);
}

TEST_F(HistoryStateTest, PickingOneEndPastTheOtherMovesTheOther)
{
    // Moving from past to drags to along with it, and moving to before from drags from along with
    // it. Otherwise the other end stays put.
    state.pickFrom(QDate(2026, 8, 1));
    EXPECT_EQ(state.to(), QDate(2026, 8, 9));
    state.pickFrom(QDate(2026, 8, 10)); // after the to-date
    EXPECT_EQ(state.from(), QDate(2026, 8, 10));
    EXPECT_EQ(state.to(), QDate(2026, 8, 10));
    state.pickTo(QDate(2026, 8, 3)); // before the from-date
    EXPECT_EQ(state.from(), QDate(2026, 8, 3));
    EXPECT_EQ(state.to(), QDate(2026, 8, 3));
    state.pickTo(QDate(2026, 8, 5));
    EXPECT_EQ(state.from(), QDate(2026, 8, 3));
    EXPECT_EQ(state.to(), QDate(2026, 8, 5));
}

TEST_F(HistoryStateTest, TheRangeStaysPastMidnightUntilTodayIsPressed)
{
    // At 00:05 on the 10th, the range is still the 9th. The 00:01 sale is outside it until
    // selectToday moves the range to the 10th.
    now = at(2026, 8, 10, 0, 5);
    EXPECT_EQ(state.from(), QDate(2026, 8, 9));
    EXPECT_EQ(state.to(), QDate(2026, 8, 9));
    state.setInvoices({sale(at(2026, 8, 10, 0, 1), 40), sale(at(2026, 8, 9, 22), 60)});
    EXPECT_DOUBLE_EQ(state.received(), 60);
    state.selectToday();
    EXPECT_EQ(state.from(), QDate(2026, 8, 10));
    EXPECT_EQ(state.to(), QDate(2026, 8, 10));
    EXPECT_DOUBLE_EQ(state.received(), 40);
}

TEST_F(HistoryStateTest, ThePickerOffersFromTheFirstOf2024ToTomorrow)
{
    EXPECT_EQ(SalesHistoryScreenState::firstSelectableDate(), QDate(2024, 1, 1));
    // The last selectable date is tomorrow, which on 31 December rolls over to 1 January of the
    // next year.
    EXPECT_EQ(state.lastSelectableDate(), QDate(2026, 8, 10));
    now = at(2026, 12, 31, 23, 30);
    EXPECT_EQ(state.lastSelectableDate(), QDate(2027, 1, 1));
}

TEST(HistoryTexts, DatesAndEntranceDelays)
{
    EXPECT_EQ(SalesHistoryScreenState::fmt(QDate(2026, 8, 9)), QStringLiteral("2026-08-09"));
    // Index 3 gives 75, or 25 ms per index; index 12 gives 200 rather than 12 × 25 = 300.
    EXPECT_EQ(SalesHistoryScreenState::entranceDelayMs(0), 0);
    EXPECT_EQ(SalesHistoryScreenState::entranceDelayMs(3), 75);
    EXPECT_EQ(SalesHistoryScreenState::entranceDelayMs(12), 200);
}
