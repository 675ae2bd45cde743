/*
 * Builds the payment dialog for one debtor: an amount field prefilled by paymentform::startText
 * and checked by paymentform::validateAmount, a hidden error line, and a confirm button.
 * Confirming marks the button busy and starts the pay coroutine, which writes through
 * paymentform::record. A failure re-enables the button and shows the reason under the field; a
 * success closes the dialog and shows a toast on the screen. The coroutine holds every widget
 * through QPointer because it can finish after the dialog or the screen is gone.
 */
#include "app/screens/debts/debts_dialogs.h"
#include "app/screens/debts/payment_form.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/ui_font.h"
#include "app/widgets/validators.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// Runs after the dialog may have gone: every widget is held weakly.
QCoro::Task<void> pay(QPointer<QWidget> screen, QPointer<AppDialogActions> actions,
                      QPointer<QLabel> error, QString storeId, Customer debtor, double amount)
{
    // Copied before debtor is moved into record, so the toast can still name him afterwards.
    const QString name = debtor.name;
    const std::optional<QString> failure =
        co_await paymentform::record(std::move(storeId), std::move(debtor), amount);
    if (failure) {
        // Nothing was recorded: the dialog stays, ready to try again with the same amount.
        if (actions)
            actions->setBusy(false);
        if (error) {
            error->setText(paymentform::kWriteFailed + *failure);
            error->show();
        }
        co_return;
    }
    if (actions)
        closeDialog(actions);
    if (screen)
        showAppToast(screen, QStringLiteral("تم تسجيل دفعة من ") + name);
}

} // namespace

AppDialogFrame *showPaymentDialog(QWidget *screen, const QString &storeId, const Customer &debtor)
{
    const AppPalette &palette = AppTheme::of(screen);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *amount = new AppDialogField(QStringLiteral("المبلغ المستلم"), paymentform::validateAmount,
                                      {.numeric = true});
    amount->setObjectName(QStringLiteral("paymentAmount"));
    amount->setText(paymentform::startText(debtor));
    auto *error = new QLabel;
    error->setObjectName(QStringLiteral("paymentError"));
    error->setWordWrap(true);
    error->setFont(uiFont(error->font(), 13));
    error->setStyleSheet(QStringLiteral("color: %1;").arg(palette.danger.name()));
    error->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    error->setContentsMargins(0, 0, 0, 12);
    error->hide();
    column->addWidget(amount);
    column->addWidget(error);

    QPointer<QWidget> weakScreen(screen);
    // The button's own lambda needs the button, which does not exist until its constructor
    // returns; the shared holder is captured now and filled right after.
    auto actions = std::make_shared<QPointer<AppDialogActions>>();
    *actions = new AppDialogActions(QStringLiteral("تأكيد"), [=] {
        if (!amount->validate())
            return;
        (*actions)->setBusy(true);
        error->hide();
        // The dereference relies on validate() having passed, with validateAmount as the field's
        // check, which rejects text that does not parse. The task is not awaited: it runs on and
        // reports back through the weak pointers.
        pay(weakScreen, *actions, error, storeId, debtor, *parseDecimal(amount->text()));
    });
    column->addWidget(*actions);

    auto *dialog = new AppDialogFrame(screen, shellIcon(QStringLiteral("payments"), Qt::white),
                                      QStringLiteral("تسديد دفعة - ") + debtor.name, body, 420);
    dialog->setObjectName(QStringLiteral("paymentDialog"));
    dialog->open();
    return dialog;
}

} // namespace zelvanor
