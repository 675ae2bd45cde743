/*
 * Builds and opens the dialog that edits the shop's WhatsApp number. The field's text goes to a
 * WhatsappNumberForm, which validates it and saves it through the settings state. The form's
 * changed signal drives the busy actions, the failure label and the clearing of the field error.
 * The submit result decides whether the dialog closes. The form and every connection have the
 * dialog body as parent or context, so they end with the dialog.
 */
#include "app/screens/settings/whatsapp_number_dialog.h"

#include "app/screens/settings/settings_screen_state.h"
#include "app/screens/settings/whatsapp_number_form.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/text_label.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace zelvanor {

namespace {

// Adapts the state's saveWhatsapp to the form's Save type, holding the state through a QPointer
// rather than a reference.
WhatsappNumberForm::Save saveThrough(SettingsScreenState &state)
{
    QPointer<SettingsScreenState> weak(&state);
    return [weak](QString number) -> QCoro::Task<void> {
        // The lambda is not itself a coroutine, so this throw happens when the form calls
        // save(number) inside its try block. The form then reports it as a failed save.
        if (!weak)
            throw std::logic_error("the settings screen is gone");
        return weak->saveWhatsapp(std::move(number));
    };
}

} // namespace

AppDialogFrame *openWhatsappNumberDialog(QWidget *screen, SettingsScreenState &state)
{
    const AppPalette &p = AppTheme::of(screen);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("whatsappNumberForm"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *field = new AppDialogField(QStringLiteral("رقم الواتساب"), requiredFieldValidator,
                                     {.numeric = true});
    // The field starts with the stored number, which is empty when none was saved, never the "غير
    // مضاف" placeholder.
    field->setText(state.whatsapp());
    column->addWidget(field);
    auto *failure = makeLabel(QString(), 13, QFont::Normal, p.danger);
    failure->setObjectName(QStringLiteral("saveFailure"));
    failure->setWordWrap(true);
    failure->setContentsMargins(0, 0, 0, 12);
    // The failure label stays hidden until the form reports a failure, and the changed handler
    // shows or hides it.
    failure->hide();
    column->addWidget(failure);

    // The form is a child of the body, so it is destroyed when the dialog closes.
    auto *form = new WhatsappNumberForm(saveThrough(state), body);
    // Only saved closes the dialog and invalid puts the form's reason on the field. For failed,
    // the changed handler has already shown the reason. For ignored, a second press during a save,
    // nothing happens.
    auto *actions = new AppDialogActions(QStringLiteral("حفظ"), [form, field, body] {
        QCoro::connect(form->submit(field->text()), body,
                       [form, field, body](WhatsappNumberForm::Result result) {
                           if (result == WhatsappNumberForm::Result::saved)
                               closeDialog(body);
                           else if (result == WhatsappNumberForm::Result::invalid)
                               field->setErrorText(form->fieldError());
                       });
    });
    column->addWidget(actions);
    // Runs on every change of the form: it toggles the actions' busy state and shows the current
    // failure text.
    QObject::connect(form, &WhatsappNumberForm::changed, body, [form, actions, failure, field] {
        actions->setBusy(form->busy());
        failure->setText(form->failure());
        failure->setVisible(!form->failure().isEmpty());
        // The field error is only set from the invalid result and cleared here. The next valid
        // submit empties fieldError and so removes the old message.
        if (form->fieldError().isEmpty())
            field->setErrorText({});
    });

    auto *frame = new AppDialogFrame(screen, shellIcon(QStringLiteral("chat"), Qt::white, 24),
                                     QStringLiteral("رقم الواتساب"), body, 420);
    frame->open();
    return frame;
}

} // namespace zelvanor
