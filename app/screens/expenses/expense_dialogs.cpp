/*
 * Builds the two dialogs of the expenses section and runs their store writes. The add dialog reads
 * an amount, a category and a note and turns them into a NewExpense. It then marks its actions
 * busy and hands the write to saveExpense, which closes the dialog on success or clears the busy
 * state and shows a toast on failure. The delete dialog closes at once and starts deleteExpense,
 * which deletes by id and shows a toast on the screen only if the screen still exists. Both
 * coroutines take the service and data as by-value parameters and reach widgets only through
 * QPointer, because they can finish after the dialog has gone.
 */
#include "app/screens/expenses/expense_dialogs.h"

#include "app/screens/expenses/expenses_screen_state.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/dialog_combo_box.h"
#include "app/widgets/expense_categories.h"
#include "app/widgets/ledger_icons.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/text_label.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

QComboBox *categoryChoice()
{
    // Each item stores the enum's int value as its data, so chosenCategory maps back to a category
    // without depending on the item's position.
    auto *combo = new DialogComboBox;
    combo->setObjectName(QStringLiteral("expenseCategory"));
    for (ExpenseCategory category : addableExpenseCategories())
        combo->addItem(expenseCategoryLabel(category), int(category));
    // Preselects the other category. If it were not among the addable ones, indexOf would give -1,
    // leaving no item selected, and chosenCategory would then return nullopt.
    combo->setCurrentIndex(int(addableExpenseCategories().indexOf(ExpenseCategory::other)));
    return combo;
}

std::optional<ExpenseCategory> chosenCategory(const QComboBox *combo)
{
    // With no current item, currentData is invalid and toInt would give 0. Returning nullopt
    // instead lets NewExpense::from fall back to the other category.
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return ExpenseCategory(combo->currentData().toInt());
}

// Runs after the dialog may have gone: its parts are held weakly.
QCoro::Task<void> saveExpense(QPointer<AppDialogActions> actions, StoreDataService service,
                              NewExpense expense)
{
    // On failure only the busy state is cleared, so the save button works again and the typed
    // fields keep their text.
    try {
        co_await service.addExpense(expense.category, expense.note, expense.amount);
    } catch (const std::exception &) {
        if (actions) {
            actions->setBusy(false);
            showAppToast(actions, QStringLiteral("صار خطأ، حاول مرة ثانية"));
        }
        co_return;
    }
    // The new row is not added here; it arrives through the screen's watched list.
    if (actions)
        closeDialog(actions);
}

QCoro::Task<void> deleteExpense(QPointer<QWidget> screen, StoreDataService service, QString id)
{
    try {
        co_await service.deleteExpense(id);
    } catch (const std::exception &) {
        co_return; // the row stays; nothing to say
    }
    // The toast needs a live parent, so it is skipped if the screen was destroyed while the delete
    // was pending.
    if (screen)
        showAppToast(screen, QStringLiteral("تم حذف المصروف"));
}

} // namespace

AppDialogFrame *showAddExpenseDialog(QWidget *screen, const StoreDataService &service)
{
    const AppPalette &palette = AppTheme::of(screen);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *amount =
        new AppDialogField(QStringLiteral("المبلغ"), decimalFieldValidator, {.numeric = true});
    column->addWidget(amount);
    column->addWidget(
        makeLabel(QStringLiteral("التصنيف"), 12.5, QFont::Normal, palette.textSecondary));
    column->addSpacing(6);
    QComboBox *category = categoryChoice();
    column->addWidget(category);
    column->addSpacing(14);
    auto *note = new AppDialogField(QStringLiteral("ملاحظة (اختياري)"));
    column->addWidget(note);

    // The click handler must refer to the actions widget it belongs to, which does not exist yet
    // when the lambda is built. The handler therefore captures a shared QPointer that is filled
    // right after construction and reads null once the widget is destroyed.
    auto actions = std::make_shared<QPointer<AppDialogActions>>();
    *actions =
        new AppDialogActions(QStringLiteral("حفظ"), [actions, amount, category, note, service] {
            // A click while a save is pending does nothing, so repeated clicks cannot send
            // duplicate writes. Invalid fields and a destroyed actions widget also stop it.
            if (!validateFields({amount}) || !*actions || (*actions)->isBusy())
                return;
            const std::optional<NewExpense> expense =
                NewExpense::from(amount->text(), chosenCategory(category), note->text());
            // NewExpense::from returns none when the amount text does not parse as a decimal, and
            // the dialog then stays open unchanged.
            if (!expense)
                return;
            (*actions)->setBusy(true);
            // The returned task is not awaited; saveExpense deals with both outcomes itself,
            // through the weak pointer.
            saveExpense(*actions, service, *expense);
        });
    column->addWidget(*actions);

    auto *dialog = new AppDialogFrame(screen, ledgerIcon(LedgerIcon::payments, Qt::white),
                                      QStringLiteral("إضافة مصروف"), body, 420);
    dialog->open();
    // Focus is set after open so typing goes straight into the amount field.
    amount->setFocus();
    return dialog;
}

AppDialogFrame *showDeleteExpenseDialog(QWidget *screen, const StoreDataService &service,
                                        const Expense &expense)
{
    const AppPalette &palette = AppTheme::of(screen);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    QLabel *question = makeLabel(QStringLiteral("متأكد تريد تحذف هذا المصروف؟"), 14, QFont::Normal,
                                 palette.textPrimary);
    question->setWordWrap(true);
    column->addWidget(question);

    // The deletion can finish after the screen is gone, so the screen is held weakly for the final
    // toast.
    QPointer<QWidget> weakScreen(screen);
    // The lambda keeps its own copy of the id rather than the referenced Expense.
    const QString id = expense.id;
    auto actions = std::make_shared<QPointer<AppDialogActions>>();
    *actions = new AppDialogActions(QStringLiteral("حذف"), [actions, weakScreen, service, id] {
        // The dialog closes before the delete starts, and the result is reported only by
        // deleteExpense's toast; on failure the row stays and nothing is shown.
        if (*actions)
            closeDialog(*actions);
        deleteExpense(weakScreen, service, id);
    });
    column->addWidget(*actions);

    auto *dialog = new AppDialogFrame(screen, lineIcon(LineIcon::remove, Qt::white),
                                      QStringLiteral("حذف المصروف"), body, 420);
    dialog->open();
    return dialog;
}

} // namespace zelvanor
