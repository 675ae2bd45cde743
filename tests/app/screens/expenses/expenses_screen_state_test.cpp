/*
 * Pure checks of the expense figures at a fixed clock. The month window starts at local midnight
 * on the first and has no upper bound, and expenses with no date are left out. The tests also
 * cover newest-first order, category shares and their rounding, and how status and figures follow
 * the expense stream and an injected clock. The remaining checks cover row texts, the breakpoint
 * for the figure cards, how the add form parses its texts, and the one category order with its
 * labels.
 */
#include "app/screens/expenses/expenses_screen_state.h"
#include "app/widgets/expense_categories.h"
#include "app/widgets/validators.h"
#include "tests/support/visual_order.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    // Noon by default, so a date given without a time lies inside its day in either direction.
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

Expense expense(const QString &id, double amount, ExpenseCategory category,
                std::optional<QDateTime> createdAt, std::optional<QString> note = std::nullopt)
{
    Expense e;
    e.id = id;
    e.amount = amount;
    e.category = category;
    e.createdAt = createdAt;
    e.note = note;
    return e;
}

QStringList ids(const QList<Expense> &list)
{
    QStringList out;
    for (const Expense &e : list)
        out.append(e.id);
    return out;
}

// The fixed "now" for most tests: 16 December 2026 at 15:30 local time.
const QDateTime kNow = at(2026, 12, 16, 15, 30);

} // namespace

// Traced at kNow: future (Jan 2027), today, yesterday and first are in the month; lastMonth and
// the undated one are out. Today is 100 + 7 = 107, because the future expense also counts. The
// month is 7 + 100 + 20 + 1000 = 1127, purchases are the inventory 1000, and others are 127.
// byCategory follows the category order: inventory 1000, rent 107, utilities 0, salaries 20, other
// 0.
TEST(ExpensesScreenState, TheMonthStartsAtLocalMidnightOfTheFirstAndHasNoUpperBound)
{
    const QList<Expense> list{
        expense("future", 7, ExpenseCategory::rent, at(2027, 1, 2)),
        expense("today", 100, ExpenseCategory::rent, at(2026, 12, 16, 0, 0)),
        expense("yesterday", 20, ExpenseCategory::salaries, at(2026, 12, 15, 23, 59)),
        expense("first", 1000, ExpenseCategory::inventory, at(2026, 12, 1, 0, 0)),
        expense("lastMonth", 50000, ExpenseCategory::other, at(2026, 11, 30, 23, 59)),
        expense("unconfirmed", 90000, ExpenseCategory::other, std::nullopt),
    };
    const ExpenseFigures f = ExpensesScreenState::figuresAt(list, kNow);
    EXPECT_EQ(ids(f.monthList), QStringList({"future", "today", "yesterday", "first"}));
    EXPECT_DOUBLE_EQ(f.today, 107); // the day has no upper bound either
    EXPECT_DOUBLE_EQ(f.month, 1127);
    EXPECT_DOUBLE_EQ(f.purchases, 1000);
    EXPECT_DOUBLE_EQ(f.others, 127);
    EXPECT_EQ(f.count, 4);
    EXPECT_EQ(f.byCategory, QList<double>({1000, 107, 0, 20, 0}));
}

TEST(ExpensesScreenState, TheListIsNewestFirstWhateverOrderItCameIn)
{
    const QList<Expense> list{
        expense("b", 1, ExpenseCategory::rent, at(2026, 12, 3)),
        expense("c", 1, ExpenseCategory::rent, at(2026, 12, 9)),
        expense("a", 1, ExpenseCategory::rent, at(2026, 12, 1)),
    };
    // The order is by createdAt, newest first, whatever the input order was.
    EXPECT_EQ(ids(ExpensesScreenState::figuresAt(list, kNow).monthList),
              QStringList({"c", "b", "a"}));
}

TEST(ExpensesScreenState, OnTheFirstOfAMonthLastMonthCountsNowhere)
{
    const QList<Expense> list{expense("x", 500, ExpenseCategory::rent, at(2026, 11, 30, 23, 59))};
    // One minute past midnight on the first, so the 30 November expense falls outside the month.
    const ExpenseFigures f = ExpensesScreenState::figuresAt(list, at(2026, 12, 1, 0, 1));
    EXPECT_TRUE(f.monthList.isEmpty());
    EXPECT_EQ(f.month, 0);
    // With a month total of zero, every share is 0 rather than a division by zero.
    EXPECT_EQ(f.sharePercents(), QList<int>({0, 0, 0, 0, 0}));
}

// A share is each category's percentage of the month total, rounded to a whole number. Thirds of 3
// give 33 each. With 300 rent and −100 other the total is 200, so rent is 150 and other is −50,
// and others (all but purchases) is 200.
TEST(ExpensesScreenState, SharesOfTheMonthAndNegativeAmountsLowerTheTotals)
{
    struct Case
    {
        const char *name;
        QList<Expense> list;
        QList<int> shares;
        double others;
    } cases[] = {
        {"purchases only",
         {expense("p", 3000, ExpenseCategory::inventory, at(2026, 12, 2))},
         {100, 0, 0, 0, 0},
         0},
        {"thirds round to whole numbers",
         {expense("r", 1, ExpenseCategory::rent, at(2026, 12, 2)),
          expense("u", 1, ExpenseCategory::utilities, at(2026, 12, 2)),
          expense("o", 1, ExpenseCategory::other, at(2026, 12, 2))},
         {0, 33, 33, 0, 33},
         3},
        {"a negative amount",
         {expense("r", 300, ExpenseCategory::rent, at(2026, 12, 2)),
          expense("o", -100, ExpenseCategory::other, at(2026, 12, 2))},
         {0, 150, 0, 0, -50},
         200},
    };
    for (const Case &c : cases) {
        const ExpenseFigures f = ExpensesScreenState::figuresAt(c.list, kNow);
        EXPECT_EQ(f.sharePercents(), c.shares) << c.name;
        EXPECT_DOUBLE_EQ(f.others, c.others) << c.name;
    }
}

TEST(ExpensesScreenState, FollowsTheStreamAndItsClock)
{
    QDateTime now = at(2026, 12, 31, 23, 0);
    // The clock lambda reads now by reference, so changing now changes the result of each later
    // figures() call.
    ExpensesScreenState state([&] { return now; });
    EXPECT_EQ(state.status(), ExpensesScreenState::Status::loading);
    state.setExpenses({expense("x", 40, ExpenseCategory::rent, at(2026, 12, 31, 22, 0))});
    EXPECT_EQ(state.status(), ExpensesScreenState::Status::ready);
    EXPECT_DOUBLE_EQ(state.figures().today, 40);
    // The same stored list gives nothing in January, because the figures are recomputed from the
    // clock on each call and not cached.
    now = at(2027, 1, 1, 0, 0); // a new month: the same list shows nothing
    EXPECT_EQ(state.figures().count, 0);
    state.setFailed();
    EXPECT_EQ(state.status(), ExpensesScreenState::Status::failed);
    // Going to failed also drops the stored expenses.
    EXPECT_TRUE(state.expenses().isEmpty());
}

TEST(ExpensesScreenState, RowTexts)
{
    const Expense noted =
        expense("n", 2500.5, ExpenseCategory::utilities, at(2026, 3, 7), QString("مولدة"));
    // When a note is present, it is the title.
    EXPECT_EQ(ExpensesScreenState::rowTitle(noted), "مولدة");
    // The date stays one left-to-right run after the Arabic label.
    const QString detail = ExpensesScreenState::rowDetail(noted);
    EXPECT_EQ(zelvanor::testing::withoutDirectionMarks(detail), "كهرباء وخدمات . 2026-03-07");
    EXPECT_TRUE(zelvanor::testing::drawnLeftToRight(detail, "2026-03-07"));
    // 2500.5 rounds to 2501 and is shown negative, with the currency after it.
    EXPECT_EQ(ExpensesScreenState::rowAmount(noted), "-2501 د.ع");

    // An empty note counts as no note, so the title falls back to the category label. With no
    // date, the detail shows "-" in place of the date.
    const Expense bare = expense("b", 1234567, ExpenseCategory::salaries, std::nullopt, QString());
    EXPECT_EQ(ExpensesScreenState::rowTitle(bare), "رواتب");
    EXPECT_EQ(ExpensesScreenState::rowDetail(bare), "رواتب . -");
    EXPECT_EQ(ExpensesScreenState::rowAmount(bare), "-1234567 د.ع"); // no grouping
}

// Below 700 px a card takes the width minus 52 (690 → 638, 699 → 647); from 700 px on, every card
// is 250 px wide.
TEST(ExpensesScreenState, FigureCardsStandOnePerLineBelowSevenHundredPixels)
{
    EXPECT_EQ(ExpensesScreenState::kpiCardWidth(690), 638);
    EXPECT_EQ(ExpensesScreenState::kpiCardWidth(699), 647);
    EXPECT_EQ(ExpensesScreenState::kpiCardWidth(700), 250);
    EXPECT_EQ(ExpensesScreenState::kpiCardWidth(1280), 250);
}

TEST(ExpensesScreenState, TheAddFormReadsItsTexts)
{
    // Empty or unparseable amounts give no expense, and the field validator's message for them is
    // the same.
    EXPECT_FALSE(NewExpense::from("", ExpenseCategory::rent, ""));
    EXPECT_FALSE(NewExpense::from("12a", ExpenseCategory::rent, ""));
    EXPECT_EQ(decimalFieldValidator(""), QString("رقم غير صحيح"));
    EXPECT_EQ(decimalFieldValidator("abc"), QString("رقم غير صحيح"));

    // The amount and note are trimmed; a note of only spaces becomes no note.
    const auto spaces = NewExpense::from(" 15000.5 ", std::nullopt, "   ");
    ASSERT_TRUE(spaces);
    EXPECT_EQ(spaces->category, ExpenseCategory::other); // no choice means other
    EXPECT_FALSE(spaces->note);
    EXPECT_DOUBLE_EQ(spaces->amount, 15000.5);

    // Negative amounts are accepted, and only the surrounding spaces of the note are removed.
    const auto noted = NewExpense::from("-5", ExpenseCategory::salaries, "  راتب علي ");
    ASSERT_TRUE(noted);
    EXPECT_EQ(noted->note, QString("راتب علي"));
    EXPECT_DOUBLE_EQ(noted->amount, -5);
}

TEST(ExpenseCategories, OneOrderOneLookAndStockPurchasesAreNotAddedByHand)
{
    // Inventory comes first in the display order but is absent from the addable list; the screen
    // test shows such expenses coming from an inventory restock instead.
    EXPECT_EQ(expenseCategoriesInOrder(),
              QList<ExpenseCategory>({ExpenseCategory::inventory, ExpenseCategory::rent,
                                      ExpenseCategory::utilities, ExpenseCategory::salaries,
                                      ExpenseCategory::other}));
    EXPECT_EQ(addableExpenseCategories(),
              QList<ExpenseCategory>({ExpenseCategory::rent, ExpenseCategory::utilities,
                                      ExpenseCategory::salaries, ExpenseCategory::other}));
    QStringList labels;
    for (ExpenseCategory c : expenseCategoriesInOrder())
        labels.append(expenseCategoryLabel(c));
    EXPECT_EQ(labels, QStringList({"شراء بضاعة", "إيجار", "كهرباء وخدمات", "رواتب", "أخرى"}));
}
