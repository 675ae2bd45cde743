/*
 * Builds the shop account panel shown inside a dialog frame: read-only detail rows, the
 * stored-code row with reveal, copy and edit buttons, a note on the code's state, the reset hint
 * with the sign-in address, and delete and close buttons. The stored code is fetched once at
 * construction. m_code, a StoredCodeRowState, holds what is known about it, and refreshCode()
 * copies that state into the row's label, note and button visibility after each change. Editing
 * opens a second frame whose save updates the stored copy and, on success, m_code.
 */
#include "app/screens/admin/account_details_dialog.h"

#include "app/screens/admin/admin_failure_text.h"
#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/screens/admin/confirm_delete_account_dialog.h"
#include "app/screens/admin/password_reset_help.h"
#include "app/screens/shell/shell_icons.h"
#include "app/services/stored_password_seal.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/settled_task.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// Rethrows the captured exception only to test its type: true for SealedCopyUnopenable, false for
// any other exception.
bool opensElsewhere(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SealedCopyUnopenable &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

AccountDetailsDialog::AccountDetailsDialog(Store store, AuthService auth, QWidget *parent)
    : QWidget(parent), m_store(std::move(store)), m_auth(std::move(auth))
{
    const AppPalette &p = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        makeLabel(QStringLiteral("تفاصيل الحساب"), 13, QFont::Normal, p.textSecondary));
    column->addSpacing(10);
    column->addWidget(row(QStringLiteral("اسم صاحب المحل"), m_store.ownerName));
    column->addWidget(row(QStringLiteral("الرقم الشخصي"), m_store.ownerPhone));
    column->addWidget(row(QStringLiteral("الايميل"), m_store.email));
    column->addWidget(row(QStringLiteral("رقم الواتساب"), m_store.whatsapp));
    column->addWidget(row(QStringLiteral("اليوزر"), m_store.managerUsername));
    column->addWidget(passwordRow());
    m_codeNote = makeLabel(QString(), 12, QFont::Normal, p.textSecondary);
    m_codeNote->setObjectName(QStringLiteral("storedCodeState"));
    m_codeNote->setWordWrap(true);
    column->addWidget(m_codeNote);
    column->addSpacing(14);
    column->addWidget(resetHint());
    column->addSpacing(14);

    // Deleting asks for confirmation in a dialog of its own, which is given the store and the auth
    // service.
    m_delete =
        new BusyButton(QStringLiteral("حذف الحساب نهائياً"), BusyButton::Look::dangerOutlined);
    connect(m_delete, &QPushButton::clicked, this,
            [this] { ConfirmDeleteAccountDialog::open(this, m_store, m_auth); });
    column->addWidget(m_delete);
    column->addSpacing(10);
    auto *close = new BusyButton(QStringLiteral("إغلاق"), BusyButton::Look::primary);
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    column->addWidget(close);

    // Drawn once before the fetch settles, so the row shows m_code's initial state. The outcome
    // then picks the next state: a SealedCopyUnopenable error goes to lockedHere(), any other
    // error to loadFailed(), and success passes the fetched value to loaded().
    refreshCode();
    whenSettled(m_auth.getStoredPassword(m_store.id), this,
                [this](const Settled<std::optional<QString>> &outcome) {
                    if (outcome.error && opensElsewhere(outcome.error))
                        m_code.lockedHere();
                    else if (outcome.error)
                        m_code.loadFailed();
                    else
                        m_code.loaded(*outcome.value);
                    refreshCode();
                });
}

AccountDetailsDialog *AccountDetailsDialog::open(QWidget *context, const Store &store,
                                                 const AuthService &auth)
{
    // The content is built without a parent and handed to a frame 420 wide with a close icon. The
    // content is returned so callers can reach its accessors.
    auto *content = new AccountDetailsDialog(store, auth);
    auto *frame =
        new AppDialogFrame(context, adminIcon(AdminIcon::store), store.storeName, content, 420);
    addCloseIcon(frame);
    frame->open();
    return content;
}

AppDialogFrame *AccountDetailsDialog::editDialog() const
{
    // m_editContent is a QPointer, so it reads null once the edit form is destroyed. From the
    // form, the walk goes up to the first AppDialogFrame ancestor.
    for (QWidget *w = m_editContent; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<AppDialogFrame *>(w))
            return frame;
    }
    return nullptr;
}

QWidget *AccountDetailsDialog::row(const QString &label, const QString &value)
{
    const AppPalette &p = AppTheme::of(this);
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->addWidget(makeLabel(label, 13, QFont::Normal, p.textSecondary));
    layout->addStretch();
    // An empty value shows as a dash.
    auto *text =
        makeLabel(value.isEmpty() ? QStringLiteral("-") : value, 14, QFont::Bold, p.textPrimary);
    text->setObjectName(QStringLiteral("value"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    writeLeftToRight(text);
    layout->addWidget(text);
    return line;
}

QWidget *AccountDetailsDialog::passwordRow()
{
    const AppPalette &p = AppTheme::of(this);
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(makeLabel(QStringLiteral("الرمز"), 13, QFont::Normal, p.textSecondary));
    layout->addStretch();
    m_codeValue = makeLabel(QString(), 14, QFont::Bold, p.textPrimary);
    // The code label is laid out left to right whatever the surrounding direction.
    m_codeValue->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(m_codeValue);
    layout->addSpacing(6);
    // Starts without an icon; refreshCode() sets either the eye or the crossed eye.
    m_reveal = makeIconButton(QIcon(), QStringLiteral("إظهار الرمز"), 30);
    m_copy = makeIconButton(adminIcon(AdminIcon::copy, p.textSecondary), QStringLiteral("نسخ"), 30);
    m_edit = makeIconButton(adminIcon(AdminIcon::edit, p.accent), QStringLiteral("تعديل"), 30);
    connect(m_reveal, &QToolButton::clicked, this, [this] {
        m_code.toggleHidden();
        refreshCode();
    });
    connect(m_copy, &QToolButton::clicked, this, [this] {
        // Does nothing while m_code holds no code to copy.
        if (!m_code.code())
            return;
        QGuiApplication::clipboard()->setText(*m_code.code());
        showAppToast(this, QStringLiteral("تم نسخ الرمز"));
    });
    connect(m_edit, &QToolButton::clicked, this, [this] { editPassword(); });
    for (QToolButton *button : {m_reveal, m_copy, m_edit})
        layout->addWidget(button);
    return line;
}

QWidget *AccountDetailsDialog::resetHint()
{
    const AppPalette &p = AppTheme::of(this);
    auto *panel = new PanelFrame(p.accentSoft,
                                 QColor(p.accent.red(), p.accent.green(), p.accent.blue(), 70), 14);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *key = new QLabel;
    key->setPixmap(adminIcon(AdminIcon::key, p.accent, 18).pixmap(18, 18));
    heading->addWidget(key);
    heading->addWidget(makeLabel(QStringLiteral("نسيان الرمز؟"), 14, QFont::Bold, p.textPrimary));
    heading->addStretch();
    column->addLayout(heading);
    // The steps depend on the running reset route and the owner's phone.
    auto *text = makeLabel(passwordResetSteps(runningPasswordResetRoute(), m_store.ownerPhone),
                           12.5, QFont::Normal, p.textSecondary);
    text->setObjectName(QStringLiteral("resetHint"));
    text->setWordWrap(true);
    column->addWidget(text);

    auto *addressRow = new QHBoxLayout;
    addressRow->setSpacing(6);
    auto *box = new PanelFrame(p.surface, p.border, 10);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 7, 10, 7);
    // The sign-in address is built from the owner's phone and captured by value, so the copy
    // button copies exactly the text shown.
    const QString address = phoneToEmail(m_store.ownerPhone);
    auto *addressText = makeLabel(address, 13, QFont::Normal, p.textPrimary);
    addressText->setObjectName(QStringLiteral("signInAddress"));
    addressText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    writeLeftToRight(addressText);
    boxLayout->addWidget(addressText);
    boxLayout->addStretch();
    addressRow->addWidget(box, 1);
    m_copyAddress = makeIconButton(adminIcon(AdminIcon::copy, p.accent), QStringLiteral("نسخ"), 32);
    connect(m_copyAddress, &QToolButton::clicked, this, [this, address] {
        QGuiApplication::clipboard()->setText(address);
        showAppToast(this, QStringLiteral("تم نسخ البريد"));
    });
    addressRow->addWidget(m_copyAddress);
    column->addLayout(addressRow);
    return panel;
}

void AccountDetailsDialog::editPassword()
{
    // Builds the replacement form: a note that depends on the reset route, an obscured field
    // checked by minSixCharsValidator, a hidden error label and a save action.
    auto *content = new QWidget;
    auto *form = new QVBoxLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    const AppPalette &p = AppTheme::of(this);
    auto *note = makeLabel(storedCodeEditNote(runningPasswordResetRoute()), 12.5, QFont::Normal,
                           p.textSecondary);
    note->setObjectName(QStringLiteral("storedCodeNote"));
    note->setWordWrap(true);
    form->addWidget(note);
    form->addSpacing(14);
    auto *field =
        new AppDialogField(QStringLiteral("الرمز الجديد"), minSixCharsValidator, {.obscure = true});
    form->addWidget(field);
    auto *error = makeLabel(QString(), 13, QFont::Bold, p.danger);
    error->setWordWrap(true);
    error->hide();
    form->addWidget(error);
    auto *actions = new AppDialogActions(QStringLiteral("حفظ"), {});
    form->addWidget(actions);
    // Remembered so editDialog() can find the frame while the form lives.
    m_editContent = content;

    // The save callback may settle after this dialog is gone, so it reaches the dialog only
    // through a QPointer. The form is the connection context, so the click handler goes away with
    // the form.
    QPointer<AccountDetailsDialog> self(this);
    QObject::connect(actions->primaryButton(), &QPushButton::clicked, content,
                     [self, content, field, actions, error] {
                         // Clicks are ignored while a save is pending or the field does not
                         // validate, so one click cannot start a second save.
                         if (!self || actions->isBusy() || !field->validate())
                             return;
                         actions->setBusy(true);
                         error->hide();
                         const QString code = field->text();
                         whenSettled(
                             self->m_auth.updateStoredPassword(self->m_store.id, code), content,
                             [self, content, actions, error, code](const Settled<void> &outcome) {
                                 actions->setBusy(false);
                                 // On failure the form stays open showing the error text, so the
                                 // code can be corrected and saved again.
                                 if (outcome.error) {
                                     error->setText(errorText(outcome.error));
                                     error->show();
                                     return;
                                 }
                                 // On success the form closes first. m_code learns the new code
                                 // only if this dialog still exists.
                                 closeDialog(content);
                                 if (self) {
                                     self->m_code.saved(code);
                                     self->refreshCode();
                                 }
                             });
                     });
    (new AppDialogFrame(this, adminIcon(AdminIcon::key), QStringLiteral("تحديث الرمز المخزّن"),
                        content, 420))
        ->open();
}

// Copies m_code's state into the row; each handler that changes m_code calls this afterwards.
void AccountDetailsDialog::refreshCode()
{
    const AppPalette &p = AppTheme::of(this);
    m_codeValue->setText(m_code.valueText());
    // While the code is shown, the label has no accessible name of its own. In every other state
    // it is named by its displayed text.
    m_codeValue->setAccessibleName(
        m_code.kind() == StoredCodeRowState::Kind::shown ? QString() : m_code.valueText());
    m_reveal->setVisible(m_code.hasRevealIcon());
    m_copy->setVisible(m_code.hasCopyIcon());
    m_edit->setVisible(m_code.hasEditIcon());
    m_codeNote->setText(m_code.noteText());
    m_codeNote->setVisible(!m_code.noteText().isEmpty());
    const bool hidden = m_code.isHidden();
    // The icon and tooltip name the action the button will take: an eye to show a hidden code, a
    // crossed eye to hide a shown one.
    m_reveal->setIcon(
        shellIcon(hidden ? QStringLiteral("eye") : QStringLiteral("eye_off"), p.textSecondary, 18));
    m_reveal->setToolTip(hidden ? QStringLiteral("إظهار الرمز") : QStringLiteral("إخفاء الرمز"));
}

} // namespace zelvanor
