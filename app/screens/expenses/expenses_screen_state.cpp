/*
 * Holds the screen's expense list and loading status and derives every shown figure from a list
 * and a given moment. figuresAt keeps the records from the start of the local month, sums them for
 * the day, the month and each category, and orders the month's records newest first. The row
 * helpers turn one record into list text, and NewExpense::from turns the add dialog's texts into a
 * record to write. The state starts as loading, becomes ready on each delivered list and becomes
 * failed on a stream error.
 */
#include "app/screens/expenses/expenses_screen_state.h"

#include "app/widgets/bidi_text.h"
#include "app/widgets/date_text.h"
#include "app/widgets/expense_categories.h"
#include "app/widgets/number_text.h"
#include "app/widgets/validators.h"

#include <algorithm>
#include <cmath>

namespace zelvanor {

QList<int> ExpenseFigures::sharePercents() const
{
    QList<int> shares;
    shares.reserve(byCategory.size());
    for (double sum : byCategory)
        shares.append(month == 0 ? 0 : int(roundHalfAwayFromZero(sum / month * 100)));
    return shares;
}

ExpensesScreenState::ExpensesScreenState(Clock clock) : m_clock(std::move(clock)) {}

void ExpensesScreenState::setExpenses(QList<Expense> expenses)
{
    m_expenses = std::move(expenses);
    m_status = Status::ready;
}

void ExpensesScreenState::setFailed()
{
    m_expenses.clear();
    m_status = Status::failed;
}

QDateTime ExpensesScreenState::dayStart(const QDateTime &now)
{
    // Local midnight of now's date.
    return QDateTime(now.toLocalTime().date(), QTime(0, 0));
}

QDateTime ExpensesScreenState::monthStart(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    // Local midnight on the first day of now's month.
    return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
}

ExpenseFigures ExpensesScreenState::figuresAt(const QList<Expense> &expenses, const QDateTime &now)
{
    // Compared as instants: a local time per record would cost a zone lookup each.
    const qint64 monthFrom = monthStart(now).toMSecsSinceEpoch();
    const qint64 dayFrom = dayStart(now).toMSecsSinceEpoch();
    const QList<ExpenseCategory> &order = expenseCategoriesInOrder();

    ExpenseFigures f;
    // One zero sum per category, laid out in the same order as expenseCategoriesInOrder.
    f.byCategory = QList<double>(order.size(), 0.0);
    QList<std::pair<qint64, qsizetype>> inMonth; // instant, position in the live list
    for (qsizetype i = 0; i < expenses.size(); ++i) {
        const Expense &e = expenses[i];
        // A record with no creation time counts in no figure and is not in the list.
        if (!e.createdAt)
            continue;
        const qint64 at = e.createdAt->toMSecsSinceEpoch();
        if (at < monthFrom)
            continue;
        inMonth.append({at, i});
        f.month += e.amount;
        // The day starts on or after the month's start, so today's total is always part of the
        // month's total.
        if (at >= dayFrom)
            f.today += e.amount;
        // The record's bucket is its category's position in the canonical order, matching
        // byCategory's layout.
        f.byCategory[order.indexOf(e.category)] += e.amount;
    }
    // The live list is newest first already; the sort keeps it so whatever order it came in.
    std::stable_sort(inMonth.begin(), inMonth.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    f.monthList.reserve(inMonth.size());
    for (const auto &[at, i] : std::as_const(inMonth))
        f.monthList.append(expenses[i]);
    // Others is whatever the month holds beyond the inventory bucket.
    f.purchases = f.byCategory[order.indexOf(ExpenseCategory::inventory)];
    f.others = f.month - f.purchases;
    f.count = f.monthList.size();
    return f;
}

QString ExpensesScreenState::rowTitle(const Expense &expense)
{
    // An empty note falls back to the category label.
    if (expense.note && !expense.note->isEmpty())
        return *expense.note;
    return expenseCategoryLabel(expense.category);
}

QString ExpensesScreenState::rowDetail(const Expense &expense)
{
    // After the Arabic label the date's numbers would otherwise read day first.
    const QString date = expense.createdAt
                             ? leftToRightRun(isoDateText(expense.createdAt->toLocalTime().date()))
                             : QStringLiteral("-");
    // The result is the category label, " . ", then the date, or a dash when there is no creation
    // time.
    return expenseCategoryLabel(expense.category) + QStringLiteral(" . ") + date;
}

QString ExpensesScreenState::rowAmount(const Expense &expense)
{
    // The leading minus marks the amount as money going out.
    return QStringLiteral("-") + moneyText(expense.amount);
}

int ExpensesScreenState::kpiCardWidth(int availableWidth)
{
    // Below 700 px a card takes the width less 52 px, floored at 0; e.g. 600 gives 548.
    return isCompact(availableWidth) ? std::max(0, availableWidth - 52) : kKpiCardWidth;
}

std::optional<NewExpense> NewExpense::from(const QString &amountText,
                                           std::optional<ExpenseCategory> chosen,
                                           const QString &noteText)
{
    const std::optional<double> amount = parseDecimal(amountText);
    // An amount that does not parse gives no expense. A missing category becomes other.
    if (!amount)
        return std::nullopt;
    NewExpense expense;
    expense.category = chosen.value_or(ExpenseCategory::other);
    expense.amount = *amount;
    // The note is trimmed, so a note of only spaces is stored as no note.
    const QString note = noteText.trimmed();
    if (!note.isEmpty())
        expense.note = note;
    return expense;
}

} // namespace zelvanor
