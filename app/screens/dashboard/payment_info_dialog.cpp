/*
 * Builds and opens the dialog that shows one debt payment and the customer's credit sales.
 * showPaymentInfo sorts the handed-in invoices by time and stacks them in one column: a
 * success-coloured paid panel, a heading, then one panel per invoice, or a centred note when there
 * are none. The column is wrapped in a 420-wide AppDialogFrame titled with the customer's name and
 * opened. The helpers each return a new parentless widget that the column's layout takes over once
 * it is added. The invoices come in by value, so the sort reorders the dialog's own list and
 * leaves the caller's list as it was.
 */
#include "app/screens/dashboard/payment_info_dialog.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/dashboard_row_parts.h"
#include "app/screens/dashboard/dashboard_time_text.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/date_text.h"
#include "app/widgets/number_text.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>

namespace zelvanor {

namespace {

// A rounded panel in one colour. The rule selects by object name (#name), so it paints only this
// panel and not the labels inside it; WA_StyledBackground lets the plain QWidget draw that
// style-sheet background.
QWidget *box(const QString &name, const QColor &fill)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                         .arg(name, styleSheetColour(fill)));
    return w;
}

// The payment panel: a 22 px tick beside the amount in bold success colour, over its date and
// time. The text column's stretch of 1 gives it all the width the tick leaves.
QWidget *paidBox(const DebtPayment &payment, const AppPalette &palette)
{
    QWidget *paid = box(QStringLiteral("paidBox"), palette.successSoft);
    auto *row = new QHBoxLayout(paid);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *tick = new QLabel;
    tick->setPixmap(dashboardIcon(DashboardIcon::tick, palette.success, 22).pixmap(22, 22));
    row->addWidget(tick);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(QStringLiteral("سدد ") + moneyText(payment.amount), 14, QFont::Bold,
                               palette.success));
    texts->addWidget(makeLabel(dashboardDateTimeText(payment.createdAt), 12, QFont::Normal,
                               palette.textSecondary));
    row->addLayout(texts, 1);
    return paid;
}

// One credit sale: a top line with its date and time, and its total in the danger colour pushed to
// the far side by the stretch, then its items joined by an Arabic comma in a wrapping label.
QWidget *invoiceBox(const Invoice &invoice, const AppPalette &palette)
{
    QWidget *sale = box(QStringLiteral("creditSale"), palette.surfaceHigh);
    auto *column = new QVBoxLayout(sale);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    // After Arabic words the date keeps its written order, and a right-to-left mark after it
    // keeps the time out of its run, so the date still reads first.
    const QString when = invoice.createdAt ? leftToRightRun(dashboardDateText(*invoice.createdAt)) +
                                                 QChar(0x200F) + QStringLiteral(" · ") +
                                                 dashboardTimeText(invoice.createdAt)
                                           : QStringLiteral("—");
    auto *top = new QHBoxLayout;
    top->addWidget(
        makeLabel(QStringLiteral("أخذ بتاريخ ") + when, 13, QFont::Bold, palette.textPrimary));
    top->addStretch(1);
    top->addWidget(makeLabel(moneyText(invoice.total), 13, QFont::Bold, palette.danger));
    column->addLayout(top);
    QStringList lines;
    // Each item becomes "name × qty". A sale with no items leaves an empty label.
    for (const InvoiceItem &item : invoice.items)
        lines.append(item.name + QStringLiteral(" × ") + QString::number(item.qty));
    QLabel *items =
        makeLabel(lines.join(QStringLiteral("، ")), 12, QFont::Normal, palette.textSecondary);
    items->setWordWrap(true);
    column->addWidget(items);
    return sale;
}

} // namespace

// Returns the frame after open(), so callers can reach it.
AppDialogFrame *showPaymentInfo(QWidget *context, const DebtPayment &payment,
                                QList<Invoice> creditInvoices)
{
    const AppPalette &palette = AppTheme::of(context);
    // Oldest first; a sale without a time counts as the earliest.
    std::stable_sort(creditInvoices.begin(), creditInvoices.end(),
                     [](const Invoice &a, const Invoice &b) {
                         // When a time is missing, a comes first only if a lacks one and b has
                         // one. Two missing times compare equal, so the order stays a strict weak
                         // one.
                         if (!a.createdAt || !b.createdAt)
                             return !a.createdAt && b.createdAt;
                         return *a.createdAt < *b.createdAt;
                     });
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(paidBox(payment, palette));
    column->addSpacing(6);
    column->addWidget(makeLabel(QStringLiteral("الفواتير المسجل عليها دين لهذا الزبون"), 13.5,
                                QFont::Bold, palette.textPrimary));
    // The note and the loop below never both add something: with no invoices only the note shows,
    // and with some only their panels show.
    if (creditInvoices.isEmpty()) {
        QLabel *none = makeLabel(QStringLiteral("ما أكو فواتير دين مسجلة على هذا الزبون"), 13,
                                 QFont::Normal, palette.textSecondary);
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(48);
        column->addWidget(none);
    }
    for (const Invoice &invoice : std::as_const(creditInvoices))
        column->addWidget(invoiceBox(invoice, palette));
    // An empty customer name falls back to "زبون" in the title, the same fallback
    // PaymentRow::nameText uses.
    const QString name =
        payment.customerName.isEmpty() ? QStringLiteral("زبون") : payment.customerName;
    auto *frame = new AppDialogFrame(context, dashboardIcon(DashboardIcon::receipt, palette.accent),
                                     QStringLiteral("تفاصيل دين - ") + name, body, 420);
    frame->open();
    return frame;
}

} // namespace zelvanor
