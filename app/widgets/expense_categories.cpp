/*
 * Maps each expense category to its display label, icon and chart colour, and fixes the two orders
 * in which categories are listed. The two lists are function-local statics, built on the first
 * call and returned by reference, so every caller shares one instance. Each mapping function
 * switches over all five categories. other breaks out to the return after the switch, which also
 * answers any value outside the enum.
 */
#include "app/widgets/expense_categories.h"

#include "app/theme/app_palette.h"

namespace zelvanor {

const QList<ExpenseCategory> &expenseCategoriesInOrder()
{
    // Stock purchases come first here; the addable list below leaves them out entirely.
    static const QList<ExpenseCategory> order{ExpenseCategory::inventory, ExpenseCategory::rent,
                                              ExpenseCategory::utilities, ExpenseCategory::salaries,
                                              ExpenseCategory::other};
    return order;
}

const QList<ExpenseCategory> &addableExpenseCategories()
{
    static const QList<ExpenseCategory> offered{ExpenseCategory::rent, ExpenseCategory::utilities,
                                                ExpenseCategory::salaries, ExpenseCategory::other};
    return offered;
}

QString expenseCategoryLabel(ExpenseCategory category)
{
    switch (category) {
    case ExpenseCategory::inventory:
        return QStringLiteral("شراء بضاعة");
    case ExpenseCategory::rent:
        return QStringLiteral("إيجار");
    case ExpenseCategory::utilities:
        return QStringLiteral("كهرباء وخدمات");
    case ExpenseCategory::salaries:
        return QStringLiteral("رواتب");
    case ExpenseCategory::other:
        // Falling out of the switch lets the final return serve both other and any unlisted value.
        break;
    }
    return QStringLiteral("أخرى");
}

LedgerIcon expenseCategoryIcon(ExpenseCategory category)
{
    switch (category) {
    case ExpenseCategory::inventory:
        return LedgerIcon::stockBox;
    case ExpenseCategory::rent:
        return LedgerIcon::house;
    case ExpenseCategory::utilities:
        return LedgerIcon::bolt;
    case ExpenseCategory::salaries:
        return LedgerIcon::badge;
    case ExpenseCategory::other:
        break;
    }
    return LedgerIcon::receipt;
}

// The colours are fields of the palette passed in, so the same category follows whichever palette
// the caller supplies.
QColor expenseCategoryColour(ExpenseCategory category, const AppPalette &palette)
{
    switch (category) {
    case ExpenseCategory::inventory:
        return palette.accent;
    case ExpenseCategory::rent:
        return palette.success;
    case ExpenseCategory::utilities:
        return palette.danger;
    case ExpenseCategory::salaries:
        return palette.textSecondary;
    case ExpenseCategory::other:
        break;
    }
    return palette.accent2;
}

} // namespace zelvanor
