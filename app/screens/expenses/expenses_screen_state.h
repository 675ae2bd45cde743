#pragma once

#include "app/models/expense.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zelvanor {

// What the expenses page shows for one moment: the month's expenses and its figures.
struct ExpenseFigures
{
    QList<Expense> monthList; // from the month's first day on, newest first
    double today = 0;
    double month = 0;
    QList<double> byCategory; // in the order of expenseCategoriesInOrder()
    double purchases = 0;     // stock purchases
    double others = 0;        // the month less the purchases
    qsizetype count = 0;

    // Each category's share of the month as a whole percentage; all 0 for an empty month.
    QList<int> sharePercents() const;
};

// The expenses section's rules: the live list of all the shop's expenses and the figures of
// the current calendar month (local time) computed from it whenever the page is drawn.
class ExpensesScreenState
{
public:
    using Clock = std::function<QDateTime()>;

    enum class Status { loading, failed, ready };

    explicit ExpensesScreenState(Clock clock = &QDateTime::currentDateTime);

    Status status() const { return m_status; }
    void setExpenses(QList<Expense> expenses);
    // The stream failed: no list until it delivers again.
    void setFailed();
    const QList<Expense> &expenses() const { return m_expenses; }

    // The figures at the clock's current time.
    ExpenseFigures figures() const { return figuresAt(m_expenses, m_clock()); }

    static ExpenseFigures figuresAt(const QList<Expense> &expenses, const QDateTime &now);
    static QDateTime dayStart(const QDateTime &now);
    static QDateTime monthStart(const QDateTime &now);

    // One row of the list.
    static QString rowTitle(const Expense &expense);
    static QString rowDetail(const Expense &expense);
    static QString rowAmount(const Expense &expense);

    // Each figure card's width for the width available to the screen.
    static int kpiCardWidth(int availableWidth);
    static bool isCompact(int availableWidth) { return availableWidth < kCompactWidth; }
    static constexpr int kCompactWidth = 700;
    static constexpr int kKpiCardWidth = 250;

private:
    Clock m_clock;
    Status m_status = Status::loading;
    QList<Expense> m_expenses;
};

// What the add dialog writes, read from its typed texts; none while the amount is no number.
struct NewExpense
{
    ExpenseCategory category = ExpenseCategory::other;
    std::optional<QString> note;
    double amount = 0;

    static std::optional<NewExpense>
    from(const QString &amountText, std::optional<ExpenseCategory> chosen, const QString &noteText);
};

} // namespace zelvanor
