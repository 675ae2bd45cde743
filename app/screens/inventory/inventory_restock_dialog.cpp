/*
 * Opens a restock dialog over the inventory screen, with quantity, purchase-price and sale-price
 * fields prefilled from the product's RestockForm. The save button validates the fields, parses
 * them with RestockForm::read and marks its actions row busy. It then hands the values to the
 * restock coroutine, which writes through StoreDataService, closes the dialog and shows a toast on
 * the screen.
 */
#include "app/screens/inventory/inventory_dialogs.h"
#include "app/screens/sales/restock_form.h"
#include "app/services/store_data_service.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/line_icons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// Takes QPointers because the dialog or the screen can be destroyed while the write is awaited;
// each one is checked before it is used after the co_await.
QCoro::Task<void> restock(QPointer<QWidget> screen, QPointer<AppDialogActions> actions,
                          QString storeId, Product product, sales::RestockForm::Values values)
{
    try {
        co_await StoreDataService(storeId).restockProduct(product.id, product.name, values.quantity,
                                                          values.cost, values.price);
    } catch (const std::exception &) {
        // Nothing was written: back to the ready form for another try.
        if (actions)
            actions->setBusy(false);
        co_return;
    }
    if (actions)
        closeDialog(actions);
    if (screen)
        showAppToast(screen, QStringLiteral("تمت إضافة الكمية"));
}

} // namespace

AppDialogFrame *showInventoryRestockDialog(QWidget *screen, const QString &storeId,
                                           const Product &product)
{
    const sales::RestockForm initial = sales::RestockForm::forProduct(product);
    const AppDialogField::Options numeric{.numeric = true};
    auto *quantity =
        new AppDialogField(QStringLiteral("الكمية المضافة"), integerFieldValidator, numeric);
    auto *cost = new AppDialogField(QStringLiteral("سعر الشراء"), decimalFieldValidator, numeric);
    auto *price = new AppDialogField(QStringLiteral("سعر البيع"), decimalFieldValidator, numeric);
    quantity->setText(initial.quantity);
    cost->setText(initial.cost);
    price->setText(initial.price);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(quantity);
    column->addWidget(cost);
    column->addWidget(price);

    QPointer<QWidget> weakScreen(screen);
    // The button's action needs the actions row it lives in.
    auto self = std::make_shared<QPointer<AppDialogActions>>();
    // self is filled just after this constructor returns, so by the time a click runs, *self
    // points at this same actions row.
    auto *actions = new AppDialogActions(QStringLiteral("حفظ"), [=] {
        if (!validateFields({quantity, cost, price}))
            return;
        sales::RestockForm form;
        form.quantity = quantity->text();
        form.cost = cost->text();
        form.price = price->text();
        const auto values = form.read();
        // A failed parse stops here before anything is marked busy, so the form stays editable as
        // it was.
        if (!values)
            return;
        (*self)->setBusy(true);
        // The returned task is not awaited: the click handler returns while the write is still
        // running.
        restock(weakScreen, *self, storeId, product, *values);
    });
    *self = actions;
    column->addWidget(actions);

    auto *dialog = new AppDialogFrame(screen, lineIcon(LineIcon::addBox, Qt::white),
                                      QStringLiteral("إضافة كمية — ") + product.name, body, 420);
    dialog->open();
    return dialog;
}

} // namespace zelvanor
