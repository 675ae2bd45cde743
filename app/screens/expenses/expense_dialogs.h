#pragma once

#include "app/models/expense.h"

class QWidget;

namespace zelvanor {

class AppDialogFrame;
class StoreDataService;

// "إضافة مصروف": amount, one of the categories a user records by hand, an optional note. A
// saved expense closes it quietly (the list shows it); a failed one keeps what was typed.
AppDialogFrame *showAddExpenseDialog(QWidget *screen, const StoreDataService &service);

// "حذف المصروف": asks once, then deletes and says so while the screen is still there; a
// failed deletion says nothing (the row stays).
AppDialogFrame *showDeleteExpenseDialog(QWidget *screen, const StoreDataService &service,
                                        const Expense &expense);

} // namespace zelvanor
