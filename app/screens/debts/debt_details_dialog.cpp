/*
 * Builds and opens the debt details dialog: a tinted box with the debtor's phone and balance, a
 * heading, then either a note that there are no credit invoices or a scrollable list of invoice
 * cards oldest first, and an outlined payment button at the bottom. Each helper in the anonymous
 * namespace creates parentless widgets; the layout they are added to takes them over. The payment
 * button closes this dialog first and then opens the payment dialog over the screen, but only if
 * the screen still exists when the button is pressed.
 */
#include "app/screens/debts/debt_details.h"
#include "app/screens/debts/debts_dialogs.h"
#include "app/screens/debts/debts_screen_state.h"
#include "app/screens/sales/sales_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/date_text.h"
#include "app/widgets/number_text.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/thin_scroll_area.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The tallest the invoice list grows before it scrolls; a shorter list takes its own natural
// height.
constexpr int kListMaxHeight = 320;

// Makes a label in the app font at the given point size and weight, with a transparent background
// so the box or card behind it shows through.
QLabel *label(const QString &text, qreal size, const QColor &colour,
              QFont::Weight weight = QFont::Normal)
{
    auto *l = new QLabel(text);
    l->setFont(uiFont(l->font(), size, weight));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return l;
}

// The red-tinted box: the phone and the balance.
QWidget *balanceBox(const Customer &debtor, const AppPalette &palette)
{
    auto *box = new QWidget;
    // The object name scopes the style sheet's selector to the box alone, so its child labels do
    // not pick up the border and radius; WA_StyledBackground is needed for a plain QWidget to
    // paint a style-sheet background.
    box->setObjectName(QStringLiteral("balanceBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#balanceBox { background: %1; border: 1px solid %2; "
                                      "border-radius: 14px; }")
                           .arg(styleSheetColour(palette.dangerSoft),
                                styleSheetColour(palette.danger.darker(160))));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(sales::salesIcon(sales::SalesIcon::phone, palette.danger).pixmap(18, 18));
    row->addWidget(icon);
    // Stretch 1 gives the phone all the spare width, pushing the balance to the row's far end.
    row->addWidget(label(DebtsScreenState::phoneText(debtor.phone), 14, palette.textPrimary), 1);
    row->addWidget(label(moneyText(debtor.debt), 17, palette.danger, QFont::Bold));
    return box;
}

// One credit sale: when and how much, and what was taken.
QWidget *invoiceCard(const Invoice &invoice, const AppPalette &palette)
{
    auto *card = new QWidget;
    // Named for the same reason as the balance box: the selector keeps the rounded background off
    // the card's labels.
    card->setObjectName(QStringLiteral("creditInvoice"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#creditInvoice { background: %1; border-radius: 12px; }")
                            .arg(palette.surfaceHigh.name()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("أخذ بتاريخ ") +
                             leftToRightRun(debtdetails::fmtDateTime(invoice.createdAt)),
                         13, palette.textSecondary),
                   1);
    top->addWidget(label(moneyText(invoice.total), 14, palette.textPrimary, QFont::Bold));
    column->addLayout(top);
    // Word wrap lets a long list of items flow onto several lines instead of widening the card and
    // the dialog.
    QLabel *lines = label(debtdetails::linesText(invoice), 13.5, palette.textPrimary);
    lines->setWordWrap(true);
    column->addWidget(lines);
    return card;
}

QWidget *invoiceList(const QList<Invoice> &invoices, const AppPalette &palette)
{
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Invoice &invoice : invoices)
        column->addWidget(invoiceCard(invoice, palette));
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("creditInvoices"));
    makeThinScrollArea(area, 5, 4);
    // The cards follow the scroll area's width rather than their own size hints.
    area->setWidgetResizable(true);
    setScrolledContent(area, list);
    area->setMaximumHeight(kListMaxHeight);
    // The minimum is the list's natural height capped at the maximum: a list whose hint is 250
    // shows whole at 250 with no scroll bar, while one whose hint is 900 stops at 320 and scrolls.
    area->setMinimumHeight(qMin(kListMaxHeight, list->sizeHint().height()));
    return area;
}

} // namespace

AppDialogFrame *showDebtDetailsDialog(QWidget *screen, const QString &storeId,
                                      const Customer &debtor, const QList<Invoice> &invoices)
{
    const AppPalette &palette = AppTheme::of(screen);
    // A sorted copy; the caller's list keeps its order.
    const QList<Invoice> sorted = debtdetails::oldestFirst(invoices);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(balanceBox(debtor, palette));
    column->addWidget(label(QStringLiteral("شنو أخذ ومتى -- الفواتير المسجل عليها دين"), 14,
                            palette.textPrimary, QFont::Bold));
    // An empty list gets a named note in place of the scroll area, so the dialog never shows an
    // empty frame.
    if (sorted.isEmpty()) {
        QLabel *none = label(QStringLiteral("ما أكو فواتير دين مسجلة على هذا الزبون"), 13.5,
                             palette.textSecondary);
        none->setObjectName(QStringLiteral("noCreditInvoices"));
        column->addWidget(none);
    } else {
        column->addWidget(invoiceList(sorted, palette));
    }

    auto *pay = new QPushButton(QStringLiteral("تسديد دفعة"));
    pay->setObjectName(QStringLiteral("detailsPayButton"));
    pay->setCursor(Qt::PointingHandCursor);
    pay->setMinimumHeight(46);
    pay->setFont(uiFont(pay->font(), 14, QFont::Bold));
    pay->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: "
                                      "1px solid %1; border-radius: 12px; }")
                           .arg(palette.accent.name()));
    column->addWidget(pay);

    auto *dialog = new AppDialogFrame(screen, sales::salesIcon(sales::SalesIcon::receipt),
                                      QStringLiteral("تفاصيل دين - ") + debtor.name, body, 480);
    dialog->setObjectName(QStringLiteral("debtDetailsDialog"));
    // The lambda runs after this function returns, and possibly after the screen is gone; QPointer
    // becomes null when the screen is destroyed, so the payment dialog is then skipped. storeId
    // and debtor are captured by value so they outlive the caller's arguments.
    QPointer<QWidget> weakScreen(screen);
    // The dialog is the connection's context, so the connection ends when the dialog is destroyed.
    QObject::connect(pay, &QPushButton::clicked, dialog, [dialog, weakScreen, storeId, debtor] {
        // Closed before the payment dialog opens, so the two never lie over the screen together.
        closeDialog(dialog);
        if (weakScreen)
            showPaymentDialog(weakScreen, storeId, debtor);
    });
    dialog->open();
    return dialog;
}

} // namespace zelvanor
