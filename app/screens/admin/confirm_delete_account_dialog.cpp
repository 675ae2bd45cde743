/*
 * Shows the confirmation that deletes a whole shop account: a warning, a prompt naming the owner's
 * phone, a field where that phone must be typed again, progress and error labels, and Delete and
 * Cancel buttons. Every keystroke and every async callback writes into DeleteConfirmState and then
 * calls refresh, which derives each widget's enabled, busy, read-only and visible state from it.
 * Deleting runs the auth service's full store deletion and reports progress along the way. Success
 * closes this dialog and the details dialog beneath it, then shows a toast on the window. Failure
 * keeps the typed text and shows the error, so Delete can be pressed again.
 */
#include "app/screens/admin/confirm_delete_account_dialog.h"

#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/settled_task.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelvanor {

ConfirmDeleteAccountDialog::ConfirmDeleteAccountDialog(Store store, AuthService auth,
                                                       QWidget *parent)
    : QWidget(parent), m_store(std::move(store)), m_auth(std::move(auth)),
      m_state(m_store.ownerPhone), m_confirmation(new QLineEdit)
{
    const AppPalette &p = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *warning = makeLabel(
        QStringLiteral("هذا الإجراء ما يترجع. راح يتحذف نهائياً: المنتجات، الزبائن، الفواتير، "
                       "الديون، النسخ الاحتياطية، الموظفين، وحساب المدير نفسه — ما يقدر يسجل دخول "
                       "بعدها إطلاقاً."),
        13, QFont::Normal, p.textSecondary);
    warning->setWordWrap(true);
    column->addWidget(warning);
    auto *prompt = makeLabel(DeleteConfirmState::promptText(m_store.ownerPhone), 13, QFont::Bold,
                             p.textPrimary);
    prompt->setWordWrap(true);
    column->addWidget(prompt);

    m_confirmation->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_confirmation->setLayoutDirection(Qt::LeftToRight);
    // The phone is typed left to right but aligned to the physical right edge, whatever the layout
    // direction.
    m_confirmation->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    m_confirmation->setFont(uiFont(m_confirmation->font(), 15, QFont::Bold));
    m_confirmation->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: 12px; padding: 10px 12px; }"
                       "QLineEdit:focus { border-color: %4; }")
            .arg(styleSheetColour(p.surfaceHigh), styleSheetColour(p.textPrimary),
                 styleSheetColour(p.border), styleSheetColour(p.danger)));
    // Each change re-checks the match, so Delete turns on as soon as the trimmed text equals the
    // phone.
    connect(m_confirmation, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.setConfirmationText(text);
        refresh();
    });
    column->addWidget(m_confirmation);

    m_progress = makeLabel(QString(), 13, QFont::Normal, p.textSecondary);
    m_progress->setWordWrap(true);
    column->addWidget(m_progress);
    m_error = makeLabel(QString(), 13, QFont::Bold, p.danger);
    m_error->setWordWrap(true);
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_delete = new BusyButton(QStringLiteral("حذف نهائياً"), BusyButton::Look::danger);
    m_cancel = new BusyButton(QStringLiteral("إلغاء"), BusyButton::Look::outlined);
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteAccount(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
    buttons->addWidget(m_delete, 1);
    buttons->addWidget(m_cancel, 1);
    column->addLayout(buttons);
    // Sets the initial button, label and field states from the fresh state.
    refresh();
}

ConfirmDeleteAccountDialog *ConfirmDeleteAccountDialog::open(QWidget *details, const Store &store,
                                                             const AuthService &auth)
{
    auto *content = new ConfirmDeleteAccountDialog(store, auth);
    // Kept as a QPointer so that deleted() closes the details only if it still exists.
    content->m_details = details;
    (new AppDialogFrame(details, adminIcon(AdminIcon::warning),
                        DeleteConfirmState::titleText(store.storeName), content, 420))
        ->open();
    return content;
}

void ConfirmDeleteAccountDialog::deleteAccount()
{
    // begin refuses when the text doesn't match or a deletion is already running, so a second
    // click starts nothing.
    if (!m_state.begin())
        return;
    refresh();
    // The progress callback has no context object, so it checks that the dialog still exists
    // before touching it.
    QPointer<ConfirmDeleteAccountDialog> self(this);
    auto onProgress = [self](const QString &collection, qsizetype deleted) {
        if (!self)
            return;
        self->m_state.progress(collection, deleted);
        self->refresh();
    };
    whenSettled(m_auth.deleteStoreCompletely(m_store.id, onProgress), this,
                [this](const Settled<void> &outcome) {
                    if (outcome.error) {
                        // fail clears busy and progress and sets the error; the typed text still
                        // matches, so refresh re-enables Delete for a retry.
                        m_state.fail(outcome.error);
                        refresh();
                        return;
                    }
                    // No refresh on success, because deleted() closes the dialog.
                    deleted();
                });
}

void ConfirmDeleteAccountDialog::deleted()
{
    // The window outlives both dialogs, so the toast stays after they close.
    QPointer<QWidget> host = window();
    // The window and the details are captured before this dialog is closed, and each is checked
    // before use in case closing destroyed it.
    QPointer<QWidget> details = m_details;
    closeDialog(this);
    if (details)
        closeDialog(details);
    if (host)
        showAppToast(host, QStringLiteral("تم حذف الحساب نهائياً"));
}

void ConfirmDeleteAccountDialog::refresh()
{
    m_delete->setEnabled(m_state.canDelete());
    m_delete->setBusy(m_state.isBusy());
    m_cancel->setEnabled(m_state.canCancel());
    m_confirmation->setReadOnly(m_state.isBusy());
    m_progress->setText(m_state.progressText());
    // Empty progress or error text hides its label, so no blank gap is left.
    m_progress->setVisible(!m_state.progressText().isEmpty());
    m_error->setText(m_state.errorText());
    m_error->setVisible(!m_state.errorText().isEmpty());
}

} // namespace zelvanor
