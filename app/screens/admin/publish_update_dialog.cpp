/*
 * Shows a spinner while the version record is read, then a form with the version and the download
 * address. Publishing checks both fields, marks the state and the buttons busy and writes the
 * whole record. On success it closes the dialog and shows a toast. The coroutine helpers do the
 * database work, and whenSettled delivers each outcome to a callback given this widget as context.
 * A failed read still opens the form, with its error shown. A failed write keeps the dialog open
 * with the error above the buttons.
 */
#include "app/screens/admin/publish_update_dialog.h"

#include "app/app_services.h"
#include "app/screens/admin/admin_failure_text.h"
#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/settled_task.h"
#include "plugins/backend_core/backend.h"
#include "zelvanor/deployment_config.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace zelvanor {

namespace {

docdb::DocumentReference versionRecord()
{
    backend::BackendApp *app = AppServices::backend().defaultApp();
    // Raised inside the calling coroutine (readRecord or writeRecord), so it reaches the dialog as
    // that task's error.
    if (!app)
        throw std::logic_error("the default backend app is not initialised");
    return app->database().document(QStringLiteral("app_config/version"));
}

QCoro::Task<std::optional<docdb::Map>> readRecord()
{
    const docdb::DocumentSnapshot record = co_await versionRecord().get();
    // A missing record is not an error: nullopt lets fieldsFrom start from an empty version and
    // the default address.
    if (!record.exists)
        co_return std::nullopt;
    co_return record.data;
}

QCoro::Task<PublishUpdateState::Fields> readFields()
{
    const std::optional<docdb::Map> record = co_await readRecord();
    co_return PublishUpdateState::fieldsFrom(record,
                                             QString::fromUtf8(deployment::kDefaultDownloadUrl));
}

QCoro::Task<void> writeRecord(docdb::Map record)
{
    // One write of the record built by recordToWrite; nothing is read back.
    co_await versionRecord().set(std::move(record), false);
}

} // namespace

PublishUpdateDialog::PublishUpdateDialog(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The loading panel and the form share one column; showLoaded hides the first and shows the
    // second.
    m_loading = new QWidget;
    auto *ring = new QVBoxLayout(m_loading);
    ring->setContentsMargins(0, 30, 0, 30);
    ring->addWidget(new CircularProgress, 0, Qt::AlignCenter);
    column->addWidget(m_loading);
    m_form = buildForm();
    m_form->hide();
    column->addWidget(m_form);
    // Started from the constructor, so each new dialog reads the record afresh.
    loadCurrent();
}

PublishUpdateDialog *PublishUpdateDialog::open(QWidget *context)
{
    auto *content = new PublishUpdateDialog;
    (new AppDialogFrame(context, adminIcon(AdminIcon::rocket), QStringLiteral("نشر تحديث جديد"),
                        content, 420))
        ->open();
    // Returns the content widget, not the frame, so callers reach its fields and state.
    return content;
}

QWidget *PublishUpdateDialog::buildForm()
{
    const AppPalette &p = AppTheme::of(this);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *note = makeLabel(QStringLiteral("كل مستخدم يشغل البرنامج بعدها راح يشوف تنبيه تحديث "
                                            "لو نسخته أقدم من هذا الرقم."),
                             12.5, QFont::Normal, p.textSecondary);
    note->setWordWrap(true);
    note->setContentsMargins(0, 0, 0, 16);
    column->addWidget(note);
    // Both fields use the same check, so a blank entry in either one stops publish().
    m_version = new AppDialogField(QStringLiteral("رقم النسخة الجديدة (مثال: 1.0.1)"),
                                   &PublishUpdateState::validateField);
    m_address = new AppDialogField(QStringLiteral("رابط تحميل الـ Setup.exe"),
                                   &PublishUpdateState::validateField);
    column->addWidget(m_version);
    column->addWidget(m_address);
    m_error = makeLabel(QString(), 12.5, QFont::Normal, p.danger);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(0, 0, 0, 12);
    m_error->hide();
    column->addWidget(m_error);
    // Every press goes through publish(), which ignores presses while a write runs.
    m_actions = new AppDialogActions(QStringLiteral("نشر"), [this] { publish(); });
    column->addWidget(m_actions);
    return form;
}

void PublishUpdateDialog::loadCurrent()
{
    whenSettled(readFields(), this, [this](const Settled<PublishUpdateState::Fields> &outcome) {
        if (outcome.value) {
            showLoaded(*outcome.value, QString());
            return;
        }
        // Unreadable: the form still opens, from nothing published.
        showLoaded(PublishUpdateState::fieldsFrom(
                       std::nullopt, QString::fromUtf8(deployment::kDefaultDownloadUrl)),
                   errorText(outcome.error));
    });
}

void PublishUpdateDialog::showLoaded(const PublishUpdateState::Fields &fields, const QString &error)
{
    // The fields are filled before the state leaves loading and the form appears, so the form
    // never shows empty boxes.
    m_version->setText(fields.version);
    m_address->setText(fields.downloadUrl);
    // From its start, so the host is what the administrator sees first.
    m_address->lineEdit()->setCursorPosition(0);
    m_state.loaded();
    showError(error);
    m_loading->hide();
    m_form->show();
}

void PublishUpdateDialog::publish()
{
    // Both guards must pass: a running write or a blank field makes the press do nothing.
    if (m_state.isBusy() || !validateFields({m_version, m_address}))
        return;
    // The busy flag is set in both the state and the buttons, and the previous error is cleared
    // before the write starts.
    m_state.setBusy(true);
    m_actions->setBusy(true);
    showError(QString());
    // Captured trimmed for the toast; for example " 1.0.1 " becomes "1.0.1". The address is
    // trimmed later by recordToWrite.
    const QString version = m_version->text().trimmed();
    whenSettled(writeRecord(PublishUpdateState::recordToWrite(version, m_address->text())), this,
                [this, version](const Settled<void> &outcome) {
                    // Busy is cleared before branching, so the buttons work again after a failure.
                    m_state.setBusy(false);
                    m_actions->setBusy(false);
                    if (outcome.error) {
                        showError(errorText(outcome.error));
                        return;
                    }
                    closeDialog(this);
                    showAppToast(this, PublishUpdateState::publishedToast(version));
                });
}

void PublishUpdateDialog::showError(const QString &error)
{
    m_error->setText(error);
    // An empty text hides the line, so showError(QString()) clears it.
    m_error->setVisible(!error.isEmpty());
}

} // namespace zelvanor
