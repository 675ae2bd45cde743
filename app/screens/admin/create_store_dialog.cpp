/*
 * Provides the create-shop-account dialog's content as two views stacked in one layout: a
 * six-field form, and a success view that shows the sign-in phone and code. submit validates the
 * fields, asks CreateStoreFormState to begin, then calls the auth service to create the manager
 * account. The settled callback records the failure or moves to the success view through created.
 * refresh derives the busy state, the error label and which view is visible from the state object
 * alone. After success the state refuses any further submission.
 */
#include "app/screens/admin/create_store_dialog.h"

#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/pop_in.h"
#include "app/widgets/settled_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The teal tick of the success view.
class TickBadge : public QWidget
{
public:
    // The 56 px badge holds a 28 px tick at (14, 14), which leaves a 14 px margin on every side,
    // so the tick is centred.
    TickBadge() { setFixedSize(56, 56); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &p = AppTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.successSoft);
        painter.drawEllipse(rect());
        adminIcon(AdminIcon::check, p.success, 28).paint(&painter, QRect(14, 14, 28, 28));
    }
};

// Puts the caption at the start of the row and the value at the far end, with a stretch between
// them.
QWidget *valueLine(const QString &label, QLabel *value, const AppPalette &p)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeLabel(label, 13, QFont::Normal, p.textSecondary));
    row->addStretch();
    row->addWidget(value);
    return line;
}

} // namespace

CreateStoreDialog::CreateStoreDialog(AuthService auth, QString adminId, QWidget *parent)
    : QWidget(parent), m_auth(std::move(auth)), m_adminId(std::move(adminId)),
      m_views(new QVBoxLayout(this))
{
    m_views->setContentsMargins(0, 0, 0, 0);
    m_form = buildForm();
    m_success = buildSuccess();
    m_views->addWidget(m_form);
    m_views->addWidget(m_success);
    // The state starts in the form view, so this first refresh hides the success view.
    refresh();
}

CreateStoreDialog *CreateStoreDialog::open(QWidget *context, const AuthService &auth,
                                           const QString &adminId)
{
    auto *content = new CreateStoreDialog(auth, adminId);
    (new AppDialogFrame(context, adminIcon(AdminIcon::store),
                        QStringLiteral("إنشاء حساب شركة جديد"), content, 460))
        ->open();
    return content;
}

QWidget *CreateStoreDialog::buildForm()
{
    const AppPalette &p = AppTheme::of(this);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *intro =
        makeLabel(QStringLiteral("رقم الهاتف والرمز راح يستخدمهم الزبون للدخول إلى التطبيق"), 13,
                  QFont::Normal, p.textSecondary);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(16);

    // The list order must follow FieldIndex (storeName, ownerName, email, ownerPhone, username,
    // password), because every later access indexes it by those names.
    m_fields = {
        new AppDialogField(QStringLiteral("اسم المحل / الشركة"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("اسم صاحب المحل"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("الايميل"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("الرقم الشخصي"), requiredFieldValidator,
                           {.numeric = true}),
        new AppDialogField(QStringLiteral("اليوزر"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("الرمز"), minSixCharsValidator, {.obscure = true}),
    };
    m_fields[email]->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Only the first four fields are stacked here; username and password go side by side further
    // down.
    for (int i = storeName; i <= ownerPhone; ++i)
        column->addWidget(m_fields[i]);
    auto *hint =
        makeLabel(QStringLiteral("مو رقم الواتساب — رقم الواتساب يضيفه المدير لاحقاً من الإعدادات"),
                  12, QFont::Normal, p.textSecondary);
    hint->setWordWrap(true);
    // Inserts the hint directly below the phone field, found by its index in the column.
    column->insertWidget(column->indexOf(m_fields[ownerPhone]) + 1, hint);
    column->addSpacing(10);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(m_fields[username], 1, Qt::AlignTop);
    pair->addWidget(m_fields[password], 1, Qt::AlignTop);
    column->addLayout(pair);

    m_error = makeLabel(QString(), 13, QFont::Bold, p.danger);
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    column->addSpacing(8);
    // The action row's button runs submit.
    m_actions = new AppDialogActions(QStringLiteral("إنشاء الحساب"), [this] { submit(); });
    column->addWidget(m_actions);
    return form;
}

QWidget *CreateStoreDialog::buildSuccess()
{
    const AppPalette &p = AppTheme::of(this);
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    m_tick = new TickBadge;
    column->addWidget(m_tick, 0, Qt::AlignHCenter);
    auto *done = makeLabel(QStringLiteral("تم إنشاء الحساب"), 18, QFont::Black, p.textPrimary);
    column->addWidget(done, 0, Qt::AlignHCenter);
    auto *line = makeLabel(QStringLiteral("أرسل رقم الهاتف والرمز للزبون - بيهم يدخل للتطبيق"), 13,
                           QFont::Normal, p.textSecondary);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);

    auto *box = new PanelFrame(p.surfaceHigh, p.border, 12);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(16, 12, 16, 12);
    m_phoneValue = makeLabel(QString(), 15, QFont::Bold, p.accent);
    m_codeValue = makeLabel(QString(), 15, QFont::Bold, p.accent);
    // Both values can be selected with the mouse so they can be copied and handed to the customer.
    m_phoneValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_codeValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxColumn->addWidget(valueLine(QStringLiteral("رقم الدخول"), m_phoneValue, p));
    boxColumn->addWidget(valueLine(QStringLiteral("الرمز"), m_codeValue, p));
    column->addWidget(box);
    column->addSpacing(6);

    auto *close = new BusyButton(QStringLiteral("تم"), BusyButton::Look::primary);
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    column->addWidget(close);
    return view;
}

void CreateStoreDialog::submit()
{
    // All six fields are validated, and nothing is sent if any of them fails.
    if (!validateFields(
            {m_fields[0], m_fields[1], m_fields[2], m_fields[3], m_fields[4], m_fields[5]}))
        return;
    // begin refuses while a creation is running or after success.
    if (!m_state.begin())
        return;
    // The texts are captured before the async call, so the success view shows exactly what was
    // sent even if a field is edited meanwhile.
    CreateStoreInput input{m_fields[storeName]->text(), m_fields[ownerName]->text(),
                           m_fields[email]->text(),     m_fields[ownerPhone]->text(),
                           m_fields[username]->text(),  m_fields[password]->text()};
    refresh();
    // The call takes username before ownerPhone and takes email near the end, an order that
    // differs from the fields in CreateStoreInput, so a change to either side must keep the two in
    // line.
    whenSettled(m_auth.createManagerAccount(m_adminId, input.storeName, input.ownerName,
                                            input.username, input.ownerPhone, input.email,
                                            input.password),
                this, [this, input](const Settled<QString> &outcome) {
                    if (outcome.error)
                        m_state.fail(outcome.error);
                    else
                        created(input);
                    // Refreshes after either outcome: it clears the busy state and shows either
                    // the error or the success view.
                    refresh();
                });
}

void CreateStoreDialog::created(const CreateStoreInput &input)
{
    // succeed records the phone and code from the captured input and switches the state to the
    // success view before the labels read them back.
    m_state.succeed(input);
    m_phoneValue->setText(m_state.createdPhone());
    writeLeftToRight(m_phoneValue);
    m_codeValue->setText(m_state.createdCode());
    writeLeftToRight(m_codeValue);
    // The code is no longer kept in the form once it is handed over.
    m_fields[password]->setText(QString());
    new PopIn(m_tick, 300);
}

void CreateStoreDialog::refresh()
{
    m_actions->setBusy(m_state.isBusy());
    m_error->setText(m_state.errorText());
    m_error->setVisible(!m_state.errorText().isEmpty());
    // Only the current view takes room, so the success view is as tall as its own content.
    const bool success = m_state.view() == CreateStoreFormState::View::success;
    m_form->setVisible(!success);
    m_success->setVisible(success);
}

} // namespace zelvanor
