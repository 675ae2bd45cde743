/*
 * Builds the employees screen: an add button, and a stacked area showing a loading indicator, an
 * empty line or a card of rows. The constructor subscribes to the shop's employees; each delivery
 * goes into EmployeesScreenState, and rebuildRows redraws the rows from its status. The add button
 * opens AddEmployeeDialog, and each row's delete button starts the remove coroutine. Without an
 * account service, both actions do nothing and the area stays on the loading indicator.
 */
#include "app/screens/employees/employees_screen.h"

#include "app/screens/employees/add_employee_dialog.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/ledger_icons.h"
#include "app/widgets/letter_tile.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/text_label.h"
#include "app/widgets/thin_scroll_area.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// A row whose top edge carries the hairline between rows.
class EmployeeRow : public QWidget
{
public:
    explicit EmployeeRow(bool ruled) : m_ruled(ruled)
    {
        setObjectName(QStringLiteral("employeeRow"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The first row is built unruled, so no line sits above the list.
        if (!m_ruled)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::of(this).border);
    }

private:
    bool m_ruled;
};

// An 11 px icon and its text, 4 px apart.
QWidget *iconAndText(LedgerIcon icon, QLabel *text, const QColor &colour)
{
    auto *pair = new QWidget;
    auto *line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto *glyph = new QLabel;
    glyph->setPixmap(ledgerIcon(icon, colour, 11).pixmap(11, 11));
    line->addWidget(glyph);
    line->addWidget(text);
    return pair;
}

// Holds the screen weakly, as it may be gone when the removal finishes; the toast is shown only
// while it is still visible.
QCoro::Task<void> remove(QPointer<QWidget> screen, AuthService auth, QString userId,
                         QString storeId)
{
    try {
        co_await auth.removeEmployee(std::move(userId), std::move(storeId));
    } catch (const std::exception &) {
        co_return; // the row stays; nothing to say
    }
    if (screen && screen->isVisible())
        showAppToast(screen, QStringLiteral("تم حذف العامل"));
}

} // namespace

EmployeesScreen::EmployeesScreen(QString storeId, QWidget *parent)
    : QWidget(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("employees"));
    // Right to left, so the layouts start from the right edge.
    setLayoutDirection(Qt::RightToLeft);
    const AppPalette &p = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(18);

    m_add = new QPushButton(ledgerIcon(LedgerIcon::personAdd, Qt::white, 16),
                            QStringLiteral("إضافة عامل"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setMinimumHeight(44);
    m_add->setFont(uiFont(m_add->font(), 13.5, QFont::Bold));
    m_add->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                        "none; border-radius: 12px; padding: 0 18px; }")
                             .arg(p.accent.name()));
    connect(m_add, &QPushButton::clicked, this, [this] { openAddDialog(); });
    // The left edge is the row's end in a right-to-left page.
    column->addWidget(m_add, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    column->addWidget(buildList(), 1);

    try {
        // If constructing the service throws, m_auth stays empty, which openAddDialog and
        // removeEmployee check.
        m_auth.emplace();
        // The callback replaces the state's list and rebuilds every row on each delivery.
        m_employees = m_auth->watchEmployees(m_storeId, [this](const QList<AppUser> &employees) {
            m_state.setEmployees(employees);
            rebuildRows();
        });
    } catch (const std::exception &) {
        // No backend: the list waits on its loading indicator.
    }
}

QWidget *EmployeesScreen::buildList()
{
    const AppPalette &p = AppTheme::of(this);
    m_area = new QStackedWidget;
    // Added first, so the stack shows it until rebuildRows picks another page.
    m_loading = new AppLoading;
    m_empty =
        makeLabel(QStringLiteral("ما عندك عمال مضافين بعد"), 13.5, QFont::Normal, p.textSecondary);
    m_empty->setAlignment(Qt::AlignCenter);

    auto *card = new SurfaceCard();
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    auto *scroll = new QScrollArea;
    makeThinScrollArea(scroll, 6, 6);
    scroll->setWidgetResizable(true);
    auto *rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The trailing stretch keeps the rows at the top; rebuildRows inserts before it and never
    // removes it.
    m_rows->addStretch(1);
    setScrolledContent(scroll, rows); // the card's surface shows through
    cardColumn->addWidget(scroll);
    m_card = card;

    m_area->addWidget(m_loading);
    m_area->addWidget(m_empty);
    m_area->addWidget(m_card);
    return m_area;
}

QWidget *EmployeesScreen::employeeRow(const AppUser &employee, qsizetype index)
{
    const AppPalette &p = AppTheme::of(this);
    // index > 0 gives every row but the first its top hairline.
    auto *row = new EmployeeRow(index > 0);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(20, 16, 20, 16);
    line->setSpacing(14);
    line->addWidget(new LetterTile(EmployeesScreenState::tileLetter(employee), 40, 10, 16), 0,
                    Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(employee.fullName, 14.5, QFont::Bold, p.textPrimary));
    // Small items 4 px apart that wrap on a narrow row; the phone keeps 8 px from the user name.
    auto *details = new FlowLayout(8);
    QLabel *username = makeLabel(employee.username, 12, QFont::Normal, p.textSecondary);
    username->setObjectName(QStringLiteral("username"));
    writeLeftToRight(username);
    details->addWidget(iconAndText(LedgerIcon::person, username, p.textSecondary));
    if (!employee.phone.isEmpty()) {
        details->addWidget(iconAndText(
            LedgerIcon::phone, makeLabel(employee.phone, 12, QFont::Normal, p.textSecondary),
            p.textSecondary));
    }
    texts->addLayout(details);
    line->addLayout(texts, 1);

    auto *bin = new QToolButton;
    bin->setObjectName(QStringLiteral("removeEmployee"));
    bin->setIcon(lineIcon(LineIcon::remove, p.textSecondary, 18));
    bin->setIconSize(QSize(18, 18));
    bin->setCursor(Qt::PointingHandCursor);
    bin->setAccessibleName(QStringLiteral("حذف"));
    bin->setAutoRaise(true);
    bin->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 6px; }"));
    // The id is copied so the lambda does not refer to the employee list, which a later delivery
    // replaces.
    const QString id = employee.id;
    connect(bin, &QToolButton::clicked, this, [this, id] { removeEmployee(id); });
    line->addWidget(bin, 0, Qt::AlignVCenter);

    // Row 0 starts at once, row 3 after 150 ms, and rows from the ninth on after 400 ms.
    new RiseIn(row, EmployeesScreenState::rowDelayMs(index), 400);
    return row;
}

void EmployeesScreen::rebuildRows()
{
    // Later: the list may arrive while a row's own delete button is still being pressed.
    while (m_rows->count() > 1) {
        // Takes from the front until only the stretch is left.
        QLayoutItem *item = m_rows->takeAt(0);
        if (QWidget *row = item->widget()) {
            // Hidden now so it disappears at once; deleteLater waits until control returns to the
            // event loop.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    // Loading and empty leave the row layout cleared and only switch the visible page.
    switch (m_state.status()) {
    case EmployeesScreenState::Status::loading:
        m_area->setCurrentWidget(m_loading);
        return;
    case EmployeesScreenState::Status::empty:
        m_area->setCurrentWidget(m_empty);
        return;
    case EmployeesScreenState::Status::list:
        break;
    }
    const QList<AppUser> &employees = m_state.employees();
    for (qsizetype i = 0; i < employees.size(); ++i)
        m_rows->insertWidget(int(i), employeeRow(employees[i], i));
    m_area->setCurrentWidget(m_card);
}

QWidget *EmployeesScreen::currentListArea() const
{
    return m_area->currentWidget();
}

QList<QWidget *> EmployeesScreen::rows() const
{
    QList<QWidget *> shown;
    // The stretch item has no widget and is skipped, so only the rows are returned.
    for (int i = 0; i < m_rows->count(); ++i) {
        if (QWidget *w = m_rows->itemAt(i)->widget())
            shown.append(w);
    }
    return shown;
}

AddEmployeeDialog *EmployeesScreen::openAddDialog()
{
    // Null when the account service could not be made.
    if (!m_auth)
        return nullptr;
    return AddEmployeeDialog::open(this, *m_auth, m_storeId);
}

void EmployeesScreen::removeEmployee(const QString &userId)
{
    // Nothing is removed from the list here; the rows change only when the subscription delivers a
    // new list.
    if (m_auth)
        remove(this, *m_auth, userId, m_storeId);
}

} // namespace zelvanor
