/*
 * A feed line for one debt payment that opens the payment's details on click. The payment and its
 * credit invoices are copied in at construction, so a click always shows the data handed in then.
 * The press is accepted so the release reaches this widget. The release opens the dialog only for
 * the left button ending inside the row, so dragging off the row cancels the click.
 */
#include "app/screens/dashboard/payment_row.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/dashboard_row_parts.h"
#include "app/screens/dashboard/dashboard_time_text.h"
#include "app/screens/dashboard/payment_info_dialog.h"
#include "app/theme/app_theme.h"
#include "app/widgets/number_text.h"
#include "app/widgets/tap_scale.h"
#include "app/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace zelvanor {

PaymentRow::PaymentRow(const DebtPayment &payment, QList<Invoice> creditInvoices, QWidget *parent)
    : QWidget(parent), m_payment(payment), m_creditInvoices(std::move(creditInvoices))
{
    // In right-to-left order the first widget added, the time, sits at the right edge and the info
    // icon at the left.
    setLayoutDirection(Qt::RightToLeft);
    setCursor(Qt::PointingHandCursor);
    const AppPalette &palette = AppTheme::of(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    QLabel *time =
        makeLabel(dashboardTimeText(payment.createdAt), 12, QFont::Normal, palette.textSecondary);
    // A fixed 62 px keeps the tiles and names lined up from row to row, whatever the time text's
    // length.
    time->setFixedWidth(62);
    row->addWidget(time);
    row->addWidget(iconTile(dashboardIcon(DashboardIcon::tick, palette.success, 18).pixmap(18, 18),
                            palette.successSoft));
    auto *who = new QVBoxLayout;
    who->setSpacing(2);
    who->addWidget(makeLabel(nameText(), 13.5, QFont::Bold, palette.textPrimary));
    who->addWidget(
        makeLabel(QStringLiteral("تسديد دين"), 11.5, QFont::Normal, palette.textSecondary));
    row->addLayout(who, 1);
    row->addWidget(
        pillLabel(QStringLiteral("تسديد"), palette.success, palette.successSoft, font()));
    row->addWidget(makeLabel(moneyText(payment.amount), 13.5, QFont::Bold, palette.success));
    auto *info = new QLabel;
    info->setPixmap(dashboardIcon(DashboardIcon::info, palette.textSecondary, 18).pixmap(18, 18));
    row->addWidget(info);
    new TapScale(this);
}

// An empty name shows as "زبون".
QString PaymentRow::nameText() const
{
    return m_payment.customerName.isEmpty() ? QStringLiteral("زبون") : m_payment.customerName;
}

// Accepting the press makes this row take the release that follows.
void PaymentRow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void PaymentRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release position is in the row's coordinates, so letting go outside the row opens
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showPaymentInfo(this, m_payment, m_creditInvoices);
}

} // namespace zelvanor
