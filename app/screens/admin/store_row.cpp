/*
 * Builds one clickable shop row: three columns sized by the shared stretch factors, a hand-painted
 * hover fill and top border, and an employee count kept current by a subscription started in the
 * constructor. Every child widget ignores the mouse, so presses and releases reach the row itself.
 * The release point then picks between the employees callback and the details callback. setStore
 * relabels only when the shop data changed.
 */
#include "app/screens/admin/store_row.h"

#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvanor {

StoreRow::StoreRow(Store store, const AuthService &auth, Action onEmployees, Action onDetails,
                   QWidget *parent)
    : QWidget(parent), m_store(std::move(store)), m_onEmployees(std::move(onEmployees)),
      m_onDetails(std::move(onDetails))
{
    const AppPalette &p = AppTheme::of(this);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);

    auto *shop = new QVBoxLayout;
    shop->setSpacing(3);
    m_name = makeLabel(QString(), 14, QFont::Bold, p.textPrimary);
    m_username = makeLabel(QString(), 12, QFont::Normal, p.textSecondary);
    shop->addWidget(m_name);
    shop->addWidget(m_username);
    row->addLayout(shop, kShopStretch);

    auto *owner = new QVBoxLayout;
    owner->setSpacing(3);
    m_owner = makeLabel(QString(), 13.5, QFont::Normal, p.textPrimary);
    m_phone = makeLabel(QString(), 12, QFont::Normal, p.textSecondary);
    // AlignAbsolute makes "right" the physical right edge even under a right-to-left layout.
    m_phone->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    owner->addWidget(m_owner);
    owner->addWidget(m_phone, 0, Qt::AlignRight);
    row->addLayout(owner, kOwnerStretch);

    m_countCell = new QWidget;
    auto *count = new QHBoxLayout(m_countCell);
    count->setContentsMargins(0, 0, 0, 0);
    count->setSpacing(6);
    auto *icon = new QLabel;
    icon->setPixmap(adminIcon(AdminIcon::people, p.success, 18).pixmap(18, 18));
    m_count = makeLabel(QStringLiteral("0"), 14, QFont::Bold, p.textPrimary);
    count->addWidget(icon);
    count->addWidget(m_count);
    count->addStretch();
    m_countCell->setToolTip(QStringLiteral("الموظفين"));
    row->addWidget(m_countCell, kEmployeesStretch);
    // Runs after all children exist, so none of the labels or the icon catch clicks. Widgets added
    // after this loop would not be covered.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    showStore();

    // The callback checks self, so an update that arrives once the row is gone does nothing.
    QPointer<StoreRow> self(this);
    m_employees = auth.watchEmployees(m_store.id, [self](const QList<AppUser> &employees) {
        if (!self)
            return;
        // Kept in a member as well as the label, for employeeCount().
        self->m_employeeCount = int(employees.size());
        self->m_count->setText(QString::number(self->m_employeeCount));
    });
}

void StoreRow::setStore(const Store &store)
{
    // The employee subscription keeps the id given at construction; only the labels follow a
    // changed shop.
    if (store == m_store)
        return;
    m_store = store;
    showStore();
}

void StoreRow::showStore()
{
    m_name->setText(m_store.storeName);
    m_username->setText(QStringLiteral("اليوزر: ") + m_store.managerUsername);
    m_owner->setText(m_store.ownerName);
    m_phone->setText(m_store.ownerPhone);
    writeLeftToRight(m_phone);
}

QRect StoreRow::employeesCell() const
{
    // The whole cell's column, not only its text.
    const QRect cell = m_countCell->geometry();
    // Spans the row's full height. Example: a cell at x=300, 80 wide, in a 56-high row gives
    // QRect(300,0,80,56), so a click above or below the count still opens the employees.
    return QRect(cell.left(), 0, cell.width(), height());
}

void StoreRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting only the left button makes the matching release come to this row; presses of other
    // buttons pass on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void StoreRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release dragged outside the row cancels, as on a button.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // Copied first, so the argument stays valid even if a callback replaces or deletes this row.
    const Store store = m_store;
    if (employeesCell().contains(event->position().toPoint())) {
        if (m_onEmployees)
            m_onEmployees(store);
    } else if (m_onDetails) {
        m_onDetails(store);
    }
}

void StoreRow::paintEvent(QPaintEvent *)
{
    const AppPalette &p = AppTheme::of(this);
    QPainter painter(this);
    if (m_hovered)
        painter.fillRect(rect(), p.surfaceHigh);
    // A one-pixel line along the top divides this row from the one above.
    painter.fillRect(QRect(0, 0, width(), 1), p.border);
}

void StoreRow::enterEvent(QEnterEvent *event)
{
    // update() repaints with the hover fill; leaveEvent clears it the same way.
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void StoreRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace zelvanor
