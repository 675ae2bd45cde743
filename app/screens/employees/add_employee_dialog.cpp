/*
 * Implements the add-employee dialog: four validated fields, an error line and a save button, all
 * mirrored from an AddEmployeeState by refresh. save checks the fields, takes the state's busy
 * flag, then starts AddEmployeeOutcome::create. That coroutine calls the account service and
 * reports back into the state only if the dialog still exists. A success closes the dialog and
 * shows a toast only while the screen is visible; a failure keeps the typed text and shows the
 * reason.
 */
#include "app/screens/employees/add_employee_dialog.h"

#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/ledger_icons.h"
#include "app/widgets/text_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvanor {

// Where a creation ends, reached after the dialog or the screen may have gone.
struct AddEmployeeOutcome
{
    static QCoro::Task<void> create(QPointer<AddEmployeeDialog> dialog, QPointer<QWidget> screen,
                                    AuthService auth, QString storeId, QString fullName,
                                    QString username, QString phone, QString password)
    {
        try {
            co_await auth.createEmployeeAccount(std::move(storeId), std::move(fullName),
                                                std::move(username), std::move(phone),
                                                std::move(password));
        } catch (...) {
            // fail clears the busy flag and stores the reason; refresh then puts both on the
            // button and the error line.
            if (dialog) {
                dialog->m_state.fail(std::current_exception());
                dialog->refresh();
            }
            co_return;
        }
        if (dialog) {
            dialog->m_state.succeed();
            closeDialog(dialog);
        }
        if (screen && screen->isVisible())
            showAppToast(screen, QStringLiteral("تمت إضافة العامل بنجاح"));
    }
};

AddEmployeeDialog::AddEmployeeDialog(AuthService auth, QString storeId, QWidget *screen,
                                     QWidget *parent)
    : QWidget(parent), m_auth(std::move(auth)), m_storeId(std::move(storeId)), m_screen(screen)
{
    const AppPalette &p = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order must match the Field enum, since field() and save() index this list by it.
    m_fields = {
        new AppDialogField(QStringLiteral("اسم العامل"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("رقم الهاتف"), signInPhoneValidator),
        new AppDialogField(QStringLiteral("اليوزر"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("الرمز"), minSixCharsValidator, {.obscure = true}),
    };
    for (AppDialogField *f : std::as_const(m_fields))
        column->addWidget(f);
    m_error = makeLabel(QString(), 12.5, QFont::Normal, p.danger);
    m_error->setObjectName(QStringLiteral("addEmployeeError"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(0, 6, 0, 0);
    column->addWidget(m_error);
    column->addSpacing(6);
    m_actions = new AppDialogActions(QStringLiteral("حفظ"), [this] { save(); });
    column->addWidget(m_actions);
    // Starts with the button enabled and the error line hidden, as a fresh state has no busy flag
    // and no text.
    refresh();
}

AddEmployeeDialog *AddEmployeeDialog::open(QWidget *screen, const AuthService &auth,
                                           const QString &storeId)
{
    auto *content = new AddEmployeeDialog(auth, storeId, screen);
    auto *frame = new AppDialogFrame(screen, ledgerIcon(LedgerIcon::personAdd, Qt::white),
                                     QStringLiteral("إضافة عامل جديد"), content, 420);
    frame->open();
    content->field(fullName)->lineEdit()->setFocus();
    return content;
}

void AddEmployeeDialog::save()
{
    if (!validateFields(
            {m_fields[fullName], m_fields[phone], m_fields[username], m_fields[password]}))
        return;
    // A second press while a creation runs is dropped here, so only one account is requested at a
    // time.
    if (!m_state.begin())
        return;
    refresh();
    // The arguments follow create's order (name, username, phone, password), not the Field enum's.
    AddEmployeeOutcome::create(this, m_screen, m_auth, m_storeId, m_fields[fullName]->text(),
                               m_fields[username]->text(), m_fields[phone]->text(),
                               m_fields[password]->text());
}

void AddEmployeeDialog::refresh()
{
    // Called after every state change; the error line is hidden whenever the text is empty.
    m_actions->setBusy(m_state.isBusy());
    m_error->setText(m_state.errorText());
    m_error->setVisible(!m_state.errorText().isEmpty());
}

} // namespace zelvanor
