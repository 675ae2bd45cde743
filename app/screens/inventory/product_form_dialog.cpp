/*
 * Shows the add or edit product dialog and saves what it holds. showProductFormDialog builds the
 * fields and fills them from productform's initial texts. It keeps the widgets in a shared
 * ProductForm that the save button's callback captures. A press validates the form and shows each
 * field's message; a valid form marks the actions busy and starts the save coroutine with the
 * parsed draft. That coroutine asks StoreDataService to add or update the product, then either
 * closes the dialog with a toast or clears busy and shows the save-failed message.
 */
#include "app/screens/inventory/category_dropdown.h"
#include "app/screens/inventory/inventory_dialogs.h"
#include "app/screens/inventory/product_form_state.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// Holds non-owning pointers to the dialog's widgets, shared between the builder and the save
// callback. actions stays null until the AppDialogActions is created, which happens after this
// struct exists.
struct ProductForm
{
    AppDialogField *name;
    CategoryDropdown *category;
    AppDialogField *quantity;
    AppDialogField *reorderLevel;
    AppDialogField *cost;
    AppDialogField *price;
    QLabel *error;
    AppDialogActions *actions;

    // The braces fill ProductFormTexts in its declaration order: name, category, quantity,
    // reorderLevel, cost, price.
    ProductFormTexts texts() const
    {
        return {name->text(),         category->chosen(), quantity->text(),
                reorderLevel->text(), cost->text(),       price->text()};
    }
    // Shows every field's message; true when the form is valid.
    bool showErrors() const
    {
        const ProductFormErrors errors = productform::validate(texts());
        name->setErrorText(errors.name);
        category->setErrorText(errors.category);
        quantity->setErrorText(errors.quantity);
        reorderLevel->setErrorText(errors.reorderLevel);
        cost->setErrorText(errors.cost);
        price->setErrorText(errors.price);
        return errors.isEmpty();
    }
};

// Puts two fields side by side with equal stretch. Both are top-aligned, so an error message that
// makes one field taller leaves the other's box where it is.
QHBoxLayout *pair(QWidget *right, QWidget *left)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(right, 1, Qt::AlignTop); // first in a right-to-left row: on the right
    row->addWidget(left, 1, Qt::AlignTop);
    return row;
}

// Runs after the dialog may have gone: every widget is held weakly.
QCoro::Task<void> save(QPointer<QWidget> screen, QPointer<AppDialogActions> actions,
                       QPointer<QLabel> error, QString storeId, std::optional<Product> editing,
                       ProductDraft draft)
{
    // The service is built here from the store id, so the coroutine needs nothing that the dialog
    // owns.
    const StoreDataService service(storeId);
    try {
        // An edit passes both the quantity the product had when the dialog opened and the newly
        // typed quantity.
        if (editing) {
            co_await service.updateProduct(editing->id, draft.name, draft.category, draft.price,
                                           draft.cost, editing->quantity, draft.quantity,
                                           draft.reorderLevel);
        } else {
            co_await service.addProduct(draft.name, draft.category, draft.price, draft.cost,
                                        draft.quantity, draft.reorderLevel);
        }
    } catch (const std::exception &) {
        // On a std::exception the dialog stays open, if it still exists. Its buttons are
        // re-enabled and the save-failed message appears, so the user can try again.
        if (actions)
            actions->setBusy(false);
        if (error) {
            error->setText(productform::kSaveFailed);
            error->show();
        }
        co_return;
    }
    // Success closes the dialog through its actions widget and shows a toast on the screen. Each
    // step is skipped if its widget has already been destroyed.
    if (actions)
        closeDialog(actions);
    if (screen)
        showAppToast(screen, editing ? QStringLiteral("تم تعديل المنتج")
                                     : QStringLiteral("تمت إضافة المنتج بنجاح"));
}

} // namespace

AppDialogFrame *showProductFormDialog(QWidget *screen, const QString &storeId,
                                      const std::optional<Product> &editing)
{
    const ProductFormTexts initial =
        editing ? productform::editDialogTexts(*editing) : productform::addDialogTexts();
    const AppPalette &palette = AppTheme::of(screen);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppDialogField::Options numeric{.numeric = true};
    // Shared so that the save button's callback keeps the struct alive after this function
    // returns. The widgets themselves end up owned by the dialog's body.
    auto form = std::make_shared<ProductForm>(ProductForm{
        new AppDialogField(QStringLiteral("اسم المنتج"), requiredFieldValidator),
        new CategoryDropdown(initial.category),
        new AppDialogField(QStringLiteral("الكمية"), integerFieldValidator, numeric),
        new AppDialogField(QStringLiteral("حد تنبيه النفاد"), integerFieldValidator, numeric),
        new AppDialogField(QStringLiteral("سعر الشراء"), decimalFieldValidator, numeric),
        new AppDialogField(QStringLiteral("سعر البيع"), decimalFieldValidator, numeric),
        new QLabel,
        nullptr,
    });
    // The category is not set here; CategoryDropdown already received initial.category in its
    // constructor.
    form->name->setText(initial.name);
    form->quantity->setText(initial.quantity);
    form->reorderLevel->setText(initial.reorderLevel);
    form->cost->setText(initial.cost);
    form->price->setText(initial.price);
    form->error->setFont(uiFont(form->error->font(), 13));
    form->error->setStyleSheet(QStringLiteral("color: %1;").arg(palette.danger.name()));
    form->error->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    form->error->setContentsMargins(0, 0, 0, 12);
    form->error->hide();

    column->addWidget(form->name);
    column->addWidget(form->category);
    column->addLayout(pair(form->quantity, form->reorderLevel));
    column->addLayout(pair(form->cost, form->price));
    column->addWidget(form->error);

    QPointer<QWidget> weakScreen(screen);
    const std::optional<Product> product = editing;
    form->actions =
        new AppDialogActions(editing ? QStringLiteral("حفظ التعديل") : QStringLiteral("حفظ المنتج"),
                             [form, weakScreen, storeId, product] {
                                 // An invalid form only shows its messages: nothing is saved and
                                 // the button is not marked busy.
                                 if (!form->showErrors())
                                     return;
                                 form->actions->setBusy(true);
                                 form->error->hide();
                                 // Dereferencing draft is sound because showErrors has just run
                                 // the same validate on the same texts and found no error. The
                                 // returned task is not awaited here.
                                 save(weakScreen, form->actions, form->error, storeId, product,
                                      *productform::draft(form->texts()));
                             });
    column->addWidget(form->actions);

    const QString title =
        editing ? QStringLiteral("تعديل ") + editing->name : QStringLiteral("إضافة منتج جديد");
    auto *dialog = new AppDialogFrame(
        screen, lineIcon(editing ? LineIcon::edit : LineIcon::inventory, Qt::white), title, body,
        420);
    dialog->open();
    return dialog;
}

} // namespace zelvanor
