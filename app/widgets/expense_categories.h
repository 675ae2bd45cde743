#pragma once

#include "app/models/expense.h"
#include "app/widgets/ledger_icons.h"

#include <QColor>
#include <QList>
#include <QString>

namespace zelvanor {

struct AppPalette;

// How every screen shows an expense category: its label, icon and chart colour.

// The five categories in the order the figures, the donut and its legend list them.
const QList<ExpenseCategory> &expenseCategoriesInOrder();
// What the user may record by hand: every category but stock purchases, which the stock
// operations write by themselves.
const QList<ExpenseCategory> &addableExpenseCategories();

QString expenseCategoryLabel(ExpenseCategory category);
LedgerIcon expenseCategoryIcon(ExpenseCategory category);
QColor expenseCategoryColour(ExpenseCategory category, const AppPalette &palette);

} // namespace zelvanor
