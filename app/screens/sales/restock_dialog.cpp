/*
 * Opens the restock dialog for one product and saves it asynchronously. openRestockDialog fills
 * three validated fields from RestockForm::forProduct. The save button's handler validates the
 * fields, parses them through RestockForm::read, marks the actions busy and starts the save
 * coroutine. save awaits SalesScreenState::restockProduct: a failure clears the busy mark and
 * shows a toast while the dialog stays open, and a success closes the dialog and confirms with a
 * toast. The screen, state, frame and actions all reach the coroutine as QPointers, and each is
 * checked after the await before it is used.
 */
#include "app/screens/sales/restock_dialog.h"

#include "app/screens/sales/restock_form.h"
#include "app/screens/sales/sales_icons.h"
#include "app/screens/sales/sales_screen_state.h"
#include "app/services/failure_text.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor::sales {

namespace {

// Groups the three fields so the click handler can capture them together by value.
struct RestockFields
{
    AppDialogField *quantity;
    AppDialogField *cost;
    AppDialogField *price;
};

// product and values are taken by value, so the coroutine frame keeps its own copies after the
// click handler has returned.
QCoro::Task<> save(QPointer<QWidget> screen, QPointer<SalesScreenState> state,
                   QPointer<AppDialogFrame> frame, QPointer<AppDialogActions> actions,
                   Product product, RestockForm::Values values)
{
    // Without the state there is nothing to save through.
    if (!state)
        co_return;
    try {
        co_await state->restockProduct(product, values.quantity, values.cost, values.price);
    } catch (const std::exception &error) {
        // Nothing was changed: keep the dialog open so the cashier can try again.
        if (actions)
            actions->setBusy(false);
        if (screen)
            showAppToast(screen, QStringLiteral("تعذّر الحفظ: ") +
                                     failureReason(error, QStringLiteral("هذا المنتج انحذف")));
        co_return;
    }
    // Closes the dialog only when the save succeeded and the frame still exists.
    if (frame)
        closeDialog(frame->child());
    if (screen)
        showAppToast(screen, QStringLiteral("تمت تعبئة ") + product.name);
}

} // namespace

AppDialogFrame *openRestockDialog(QWidget *screen, SalesScreenState &state, const Product &product)
{
    // Starts the fields from the product's current prices and the form's default quantity.
    const RestockForm initial = RestockForm::forProduct(product);
    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    const RestockFields fields{
        new AppDialogField(QStringLiteral("الكمية المضافة"), integerFieldValidator,
                           {.numeric = true}),
        new AppDialogField(QStringLiteral("سعر الشراء"), decimalFieldValidator, {.numeric = true}),
        new AppDialogField(QStringLiteral("سعر البيع"), decimalFieldValidator, {.numeric = true}),
    };
    fields.quantity->setText(initial.quantity);
    fields.cost->setText(initial.cost);
    fields.price->setText(initial.price);
    form->addWidget(fields.quantity);
    form->addWidget(fields.cost);
    form->addWidget(fields.price);

    auto *frame = new AppDialogFrame(screen, salesIcon(SalesIcon::stockBox),
                                     QStringLiteral("تعبئة ") + product.name, body, 420);
    auto *actions = new AppDialogActions(QStringLiteral("حفظ"), {});
    form->addWidget(actions);
    // A guarded pointer to the state lets save detect whether the state was destroyed while the
    // restock was in flight.
    QPointer<SalesScreenState> guardedState(&state);
    // The connection's context is actions, so the lambda goes away along with that widget. It
    // captures fields, frame, actions, product and guardedState by copy, and holds the screen as a
    // QPointer.
    QObject::connect(
        actions->primaryButton(), &QPushButton::clicked, actions,
        [=, screen = QPointer<QWidget>(screen)] {
            // isBusy ignores further clicks while a save is pending; validateFields stops here if
            // any field's validator rejects its text.
            if (actions->isBusy() || !validateFields({fields.quantity, fields.cost, fields.price}))
                return;
            RestockForm typed;
            typed.quantity = fields.quantity->text();
            typed.cost = fields.cost->text();
            typed.price = fields.price->text();
            // read gives nothing unless all three fields parse, and in that case the click changes
            // nothing.
            const std::optional<RestockForm::Values> values = typed.read();
            if (!values)
                return;
            actions->setBusy(true);
            // The returned task is not awaited here; save reports its own outcome through toasts.
            save(screen, guardedState, frame, actions, product, *values);
        });
    frame->open();
    return frame;
}

} // namespace zelvanor::sales
