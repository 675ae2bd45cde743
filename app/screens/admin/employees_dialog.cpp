/*
 * Lists a shop's employees and lets the admin add or remove them. The list comes from a watch on
 * the auth service: each update goes into EmployeesDialogState and the rows are rebuilt from
 * scratch. Clicking Add reveals a form panel, and its Save button calls the auth service to create
 * an employee account. Removing calls the auth service and, in the shown code, reacts only to
 * failure; the rows change only through the watch. refresh sets the form's visibility, the busy
 * state and both error labels, while only rebuildList draws the rows.
 */
#include "app/screens/admin/employees_dialog.h"

#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/letter_tile.h"
#include "app/widgets/settled_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

EmployeesDialog::EmployeesDialog(Store store, AuthService auth, QWidget *parent)
    : QWidget(parent), m_store(std::move(store)), m_auth(std::move(auth))
{
    const AppPalette &p = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(makeLabel(QStringLiteral("حساب المحل: ") + m_store.managerUsername, 13,
                                QFont::Normal, p.textSecondary));

    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    column->addWidget(m_list);
    m_removalError = makeLabel(QString(), 13, QFont::Bold, p.danger);
    m_removalError->setWordWrap(true);
    column->addWidget(m_removalError);

    m_add = new BusyButton(QStringLiteral("إضافة عامل"), BusyButton::Look::outlined);
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_state.showForm();
        refresh();
        // Focus is set after refresh has made the form panel visible.
        m_fields[fullName]->lineEdit()->setFocus();
    });
    column->addWidget(m_add);
    m_formPanel = buildForm();
    column->addWidget(m_formPanel);

    // Draws whatever the state holds before the first update arrives: the loading row while
    // hasEmployees is false.
    rebuildList();
    refresh();
    // The watch callback has no context object, so it checks that the dialog still exists before
    // using it.
    QPointer<EmployeesDialog> self(this);
    m_employees = m_auth.watchEmployees(m_store.id, [self](const QList<AppUser> &employees) {
        if (!self)
            return;
        self->m_state.setEmployees(employees);
        self->rebuildList();
    });
}

EmployeesDialog *EmployeesDialog::open(QWidget *context, const Store &store,
                                       const AuthService &auth)
{
    auto *content = new EmployeesDialog(store, auth);
    auto *frame = new AppDialogFrame(context, adminIcon(AdminIcon::people),
                                     QStringLiteral("موظفين - ") + store.storeName, content, 440);
    // The close icon is added before the frame opens.
    addCloseIcon(frame);
    frame->open();
    return content;
}

QPushButton *EmployeesDialog::addButton() const
{
    return m_add;
}

QPushButton *EmployeesDialog::cancelButton() const
{
    return m_cancel;
}

QWidget *EmployeesDialog::buildForm()
{
    const AppPalette &p = AppTheme::of(this);
    auto *panel = new PanelFrame(p.surfaceHigh.darker(115), p.border, 14);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 14, 14, 12);
    column->setSpacing(0);
    m_fields = {
        new AppDialogField(QStringLiteral("اسم العامل"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("رقم الهاتف"), signInPhoneValidator, {.numeric = true}),
        new AppDialogField(QStringLiteral("اليوزر"), requiredFieldValidator),
        new AppDialogField(QStringLiteral("الرمز"), minSixCharsValidator, {.obscure = true}),
    };
    for (AppDialogField *field : m_fields)
        column->addWidget(field);
    m_error = makeLabel(QString(), 13, QFont::Bold, p.danger);
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    column->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Save uses a 14 px spinner; the other buttons use the default of 16.
    m_save = new BusyButton(QStringLiteral("حفظ"), BusyButton::Look::primary, 14);
    m_cancel = new BusyButton(QStringLiteral("إلغاء"), BusyButton::Look::outlined);
    connect(m_save, &QPushButton::clicked, this, [this] { addEmployee(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_state.hideForm();
        refresh();
    });
    buttons->addWidget(m_save, 1);
    buttons->addWidget(m_cancel, 1);
    column->addLayout(buttons);
    return panel;
}

QWidget *EmployeesDialog::employeeRow(const AppUser &employee)
{
    const AppPalette &p = AppTheme::of(this);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("employeeRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(10);
    line->addWidget(new LetterTile(EmployeesDialogState::tileLetter(employee.fullName), 32, 9, 14));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(employee.fullName, 14, QFont::Bold, p.textPrimary));
    auto *user = makeLabel(employee.username, 12, QFont::Normal, p.textSecondary);
    writeLeftToRight(user);
    user->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    texts->addWidget(user);
    line->addLayout(texts, 1);
    auto *remove = makeIconButton(adminIcon(AdminIcon::trash, p.danger), QStringLiteral("حذف"), 32);
    // The id is copied so that the click handler keeps its own value after the employee list is
    // replaced.
    const QString userId = employee.id;
    connect(remove, &QToolButton::clicked, this, [this, userId] { removeEmployee(userId); });
    line->addWidget(remove);
    return row;
}

void EmployeesDialog::rebuildList()
{
    // Empties the list by taking items until takeAt returns null, deleting each item's widget and
    // the item itself.
    while (QLayoutItem *item = m_listColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppPalette &p = AppTheme::of(this);
    // No list received yet shows the loading row; a received empty list shows the "none" message
    // instead.
    if (!m_state.hasEmployees()) {
        auto *loading = new AppLoading;
        loading->setFixedHeight(40);
        m_listColumn->addWidget(loading);
        return;
    }
    if (m_state.employees().isEmpty()) {
        auto *none = makeLabel(QStringLiteral("لا يوجد عمال مضافين بعد"), 13, QFont::Normal,
                               p.textSecondary);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 14, 0, 14);
        m_listColumn->addWidget(none);
        return;
    }
    bool first = true;
    for (const AppUser &employee : m_state.employees()) {
        // A 1 px rule goes between rows but not before the first one.
        if (!first) {
            auto *rule = new PanelFrame(p.border, Qt::transparent, 0);
            rule->setFixedHeight(1);
            m_listColumn->addWidget(rule);
        }
        first = false;
        m_listColumn->addWidget(employeeRow(employee));
    }
}

void EmployeesDialog::addEmployee()
{
    // All four fields are validated, and nothing is sent if any of them fails.
    if (!validateFields({m_fields[0], m_fields[1], m_fields[2], m_fields[3]}))
        return;
    // Stops when the state's begin refuses to start.
    if (!m_state.begin())
        return;
    refresh();
    whenSettled(m_auth.createEmployeeAccount(m_store.id, m_fields[fullName]->text(),
                                             m_fields[username]->text(), m_fields[phone]->text(),
                                             m_fields[password]->text()),
                this, [this](const Settled<QString> &outcome) {
                    if (outcome.error) {
                        m_state.fail(outcome.error);
                    } else {
                        // After success the fields and their errors are cleared so the form is
                        // ready for the next employee; the new row can only arrive through the
                        // watch.
                        m_state.succeed();
                        for (AppDialogField *field : m_fields) {
                            field->setText(QString());
                            field->setErrorText(QString());
                        }
                    }
                    refresh();
                });
}

void EmployeesDialog::removeEmployee(const QString &userId)
{
    // Records the start of the removal and refreshes the removal error label before the call.
    m_state.removalStarted();
    refresh();
    whenSettled(m_auth.removeEmployee(userId, m_store.id), this,
                [this](const Settled<void> &outcome) {
                    // A successful removal changes nothing here; the row goes away only through
                    // the watch.
                    if (outcome.error) {
                        m_state.removalFailed(outcome.error);
                        refresh();
                    }
                });
}

void EmployeesDialog::refresh()
{
    // The Add button and the form panel are shown one at a time, never together.
    m_add->setVisible(!m_state.isFormVisible());
    m_formPanel->setVisible(m_state.isFormVisible());
    m_save->setEnabled(!m_state.isBusy());
    m_save->setBusy(m_state.isBusy());
    m_error->setText(m_state.errorText());
    m_error->setVisible(!m_state.errorText().isEmpty());
    m_removalError->setText(m_state.removalErrorText());
    m_removalError->setVisible(!m_state.removalErrorText().isEmpty());
}

} // namespace zelvanor
