/*
 * Builds the sales screen's cart panel and keeps it in step with SalesScreenState. The constructor
 * assembles a scrolling column of header, line rows or empty note, and customer card. Below it
 * sits a fixed footer with the total and the checkout button. Edits in the customer fields, the
 * payment selector and the quantity buttons go straight into the state. The panel redraws only
 * from the state, through refresh(), which runs on each saleChanged. It rebuilds the line rows
 * only when the cart's lines differ from the copy last shown, and placeSpinner() keeps the busy
 * spinner where the button's icon sits.
 */
#include "app/screens/sales/cart_panel.h"

#include "app/screens/sales/customer_field.h"
#include "app/screens/sales/payment_method_selector.h"
#include "app/screens/sales/sales_icons.h"
#include "app/screens/sales/sales_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/number_text.h"
#include "app/widgets/thin_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvanor::sales {

namespace {

constexpr int kQtyButtonSize = 22;

// Compares id, name, price and quantity, in order. Cost is left out, so a change in cost alone
// does not rebuild the rows; lists of different lengths compare unequal.
bool sameLines(const QList<InvoiceItem> &a, const QList<InvoiceItem> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const InvoiceItem &x, const InvoiceItem &y) {
                          return x.productId == y.productId && x.name == y.name &&
                                 x.price == y.price && x.qty == y.qty;
                      });
}

// Labels are made without a parent and end up owned through the layout they are added to. The
// style sheet fixes the colour and keeps the background transparent.
QLabel *label(const QString &text, int pixels, bool bold, const QColor &colour)
{
    auto *l = new QLabel(text);
    QFont font = l->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return l;
}

QLabel *iconLabel(SalesIcon kind, const QColor &colour, int size)
{
    auto *l = new QLabel;
    l->setPixmap(salesIcon(kind, colour).pixmap(size, size));
    l->setFixedSize(size, size);
    return l;
}

// The border colour uses HexArgb so that its alpha survives; the plain name() calls used for the
// other colours drop alpha.
QPushButton *makeQtyButton(SalesIcon kind, const AppPalette &p)
{
    auto *button = new QPushButton;
    button->setFixedSize(kQtyButtonSize, kQtyButtonSize);
    button->setIcon(salesIcon(kind, p.textPrimary));
    button->setIconSize(QSize(14, 14));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid %2;"
                       " border-radius: 6px; padding: 0; }"
                       "QPushButton:hover { border-color: %3; }")
            .arg(p.surfaceHigh.name(), p.border.name(QColor::HexArgb), p.accent.name()));
    return button;
}

} // namespace

CartPanel::CartPanel(SalesScreenState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    // WA_StyledBackground lets the #cartPanel rule paint the background of this plain QWidget; the
    // footer and the customer card set it for the same reason.
    setAttribute(Qt::WA_StyledBackground);
    const AppPalette &p = AppTheme::of(this);
    setObjectName(QStringLiteral("cartPanel"));
    setStyleSheet(QStringLiteral("#cartPanel { background: %1; }").arg(p.surface.name()));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cartContent"));
    content->setStyleSheet(QStringLiteral("#cartContent { background: transparent; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(buildHeader());

    m_linesBox = new QWidget;
    m_linesLayout = new QVBoxLayout(m_linesBox);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(8);
    // The empty note and the lines box both sit in the column; refresh() shows exactly one of
    // them.
    m_emptyNote =
        label(QStringLiteral("السلة فاضية — اضغط على منتج لإضافته"), 13, false, p.textSecondary);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setMinimumHeight(80);
    column->addWidget(m_emptyNote);
    column->addWidget(m_linesBox);
    column->addWidget(buildCustomerCard());
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    setScrolledContent(scroll, content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The viewport does not fill its background, so the panel's surface colour shows through
    // behind the content.
    scroll->viewport()->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    // The footer sits outside the scroll area, so the total and the checkout button stay in view
    // however long the cart grows.
    layout->addWidget(buildFooter());

    // Running refresh() once right away fills the pill, the total, the fields and the button
    // before the state changes for the first time.
    connect(&m_state, &SalesScreenState::saleChanged, this, &CartPanel::refresh);
    refresh();
}

QWidget *CartPanel::buildHeader()
{
    const AppPalette &p = AppTheme::of(this);
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(iconLabel(SalesIcon::cart, p.accent, 20));
    row->addWidget(label(QStringLiteral("السلة"), 17, true, p.textPrimary));
    row->addStretch(1);
    m_pill = label({}, 12, true, p.accent);
    m_pill->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px;"
                                         " padding: 3px 10px;")
                              .arg(p.accent.name(), p.accentSoft.name(QColor::HexArgb)));
    row->addWidget(m_pill);
    return header;
}

QWidget *CartPanel::buildCustomerCard()
{
    const AppPalette &p = AppTheme::of(this);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("customerCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#customerCard { background: %1; border: 1px solid %2;"
                                       " border-radius: 14px; }")
                            .arg(p.background.name(), p.border.name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(label(QStringLiteral("بيانات الزبون"), 13, true, p.textSecondary));

    m_name = new CustomerField(salesIcon(SalesIcon::person, p.textSecondary),
                               QStringLiteral("اسم الزبون"));
    m_phone = new CustomerField(salesIcon(SalesIcon::phone, p.textSecondary),
                                QStringLiteral("رقم الهاتف"));
    m_received = new CustomerField(salesIcon(SalesIcon::money, p.textSecondary),
                                   QStringLiteral("المبلغ المستلم"), true);
    // Typing goes straight into the state; refresh() then writes the state's values back through
    // showText().
    connect(m_name, &QLineEdit::textChanged, &m_state, &SalesScreenState::setCustomerName);
    connect(m_phone, &QLineEdit::textChanged, &m_state, &SalesScreenState::setCustomerPhone);
    connect(m_received, &QLineEdit::textChanged, &m_state, &SalesScreenState::setReceivedText);
    column->addWidget(m_name);
    column->addWidget(m_phone);
    column->addWidget(m_received);

    m_payment = new PaymentMethodSelector;
    connect(m_payment, &PaymentMethodSelector::methodChosen, &m_state,
            &SalesScreenState::setPaymentMethod);
    column->addWidget(m_payment);

    // The debt row stays hidden until refresh() sees debtNow() above zero.
    m_debtRow = new QWidget;
    auto *debt = new QHBoxLayout(m_debtRow);
    debt->setContentsMargins(0, 4, 0, 0);
    debt->addWidget(label(QStringLiteral("يبقى كدين"), 13, true, p.danger));
    debt->addStretch(1);
    m_debtValue = label({}, 14, true, p.danger);
    debt->addWidget(m_debtValue);
    column->addWidget(m_debtRow);
    return card;
}

QWidget *CartPanel::buildFooter()
{
    const AppPalette &p = AppTheme::of(this);
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("cartFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(
        QStringLiteral("#cartFooter { background: %1; border-top: 1px solid %2; }")
            .arg(p.surface.name(), p.border.name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(label(QStringLiteral("الإجمالي"), 14, true, p.textSecondary));
    totalRow->addStretch(1);
    m_totalValue = label({}, 22, true, p.accent);
    totalRow->addWidget(m_totalValue);
    column->addLayout(totalRow);

    m_checkout = new QPushButton;
    m_checkout->setMinimumHeight(46);
    m_checkout->setIconSize(QSize(18, 18));
    m_checkout->setIcon(salesIcon(SalesIcon::printer, p.onAccent));
    m_checkout->setCursor(Qt::PointingHandCursor);
    m_checkout->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
                       " font-size: 14px; font-weight: bold; padding: 0 12px; }"
                       "QPushButton:disabled { background: %3; color: %4; }")
            .arg(p.accent.name(), p.onAccent.name(), p.surfaceHigh.name(), p.textSecondary.name()));
    connect(m_checkout, &QPushButton::clicked, this, &CartPanel::checkoutPressed);
    // The spinner is a child of the button, so placeSpinner() positions it in the button's own
    // coordinates.
    m_spinner = new CircularProgress(m_checkout, 16, 2);
    m_spinner->hide();
    column->addWidget(m_checkout);
    return footer;
}

QWidget *CartPanel::buildLine(int at)
{
    const AppPalette &p = AppTheme::of(this);
    // A reference into the cart, read only while this row is being built.
    const InvoiceItem &line = m_state.cart()[at];
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel *name = label(line.name, 13, true, p.textPrimary);
    name->setWordWrap(true);
    layout->addWidget(name, 1);
    QPushButton *minus = makeQtyButton(SalesIcon::minus, p);
    QPushButton *plus = makeQtyButton(SalesIcon::plus, p);
    QLabel *qty = label(QString::number(line.qty), 13, true, p.textPrimary);
    qty->setAlignment(Qt::AlignCenter);
    qty->setMinimumWidth(24);
    layout->addWidget(minus);
    layout->addWidget(qty);
    layout->addWidget(plus);
    QLabel *amount =
        label(wholeNumberText(line.price * static_cast<double>(line.qty)), 13, true, p.textPrimary);
    amount->setMinimumWidth(64);
    // AlignAbsolute makes AlignLeft mean the physical left edge even in a right-to-left layout, so
    // the amounts line up on the left.
    amount->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(amount);
    // The lambdas capture the product id, not the row index, so a click reaches the right line
    // even after other lines have been removed.
    const QString id = line.productId;
    connect(minus, &QPushButton::clicked, &m_state, [this, id] { m_state.changeQty(id, -1); });
    connect(plus, &QPushButton::clicked, &m_state, [this, id] { m_state.changeQty(id, +1); });
    // m_qtyButtons follows the cart's line order, which qtyButton() relies on when it looks up a
    // line by index.
    m_qtyButtons.append(qMakePair(minus, plus));
    return row;
}

void CartPanel::rebuildLines()
{
    // Old rows go later: one of their buttons may be the one being clicked.
    while (QLayoutItem *item = m_linesLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // hide() takes the row off screen at once, while deleteLater() waits for the event
            // loop.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_qtyButtons.clear();
    for (int at = 0; at < m_state.cart().size(); ++at)
        m_linesLayout->addWidget(buildLine(at));
}

void CartPanel::refresh()
{
    // Only a real change in the lines rebuilds the rows; other changes that reach refresh() leave
    // the existing rows and their buttons in place.
    if (!sameLines(m_shownLines, m_state.cart())) {
        m_shownLines = m_state.cart();
        rebuildLines();
    }
    const bool empty = m_state.cart().isEmpty();
    m_emptyNote->setVisible(empty);
    m_linesBox->setVisible(!empty);
    m_pill->setText(QString::number(m_state.itemCount()) + QStringLiteral(" صنف"));

    m_name->showText(m_state.customerName());
    m_phone->showText(m_state.customerPhone());
    m_received->showText(m_state.receivedText());
    m_name->setError(m_state.nameError());
    m_phone->setError(m_state.phoneError());
    m_payment->setMethod(m_state.paymentMethod());

    const double debt = m_state.debtNow();
    // A debt above zero both shows the debt row and switches the checkout button's label.
    m_debtRow->setVisible(debt > 0);
    m_debtValue->setText(moneyText(debt));
    m_totalValue->setText(moneyText(m_state.total()));

    m_checkout->setText(debt > 0 ? QStringLiteral("تسجيل البيع (فيه دين)")
                                 : QStringLiteral("إتمام البيع وطباعة الفاتورة"));
    m_checkout->setEnabled(m_state.canCheckout());
    const AppPalette &p = AppTheme::of(this);
    // While busy, the printer icon is cleared and the spinner is shown in its place.
    m_checkout->setIcon(m_state.busy() ? QIcon() : salesIcon(SalesIcon::printer, p.onAccent));
    m_spinner->setVisible(m_state.busy());
    // The label's length depends on whether there is debt, so the spinner is placed again on every
    // refresh.
    placeSpinner();
}

void CartPanel::placeSpinner()
{
    // Where the printer icon sits: at the start of the right-to-left label.
    const QSize size = m_spinner->sizeHint();
    const int textWidth = m_checkout->fontMetrics().horizontalAdvance(m_checkout->text());
    // Consider a 300 px button with 180 px of text: x = (300 + 180) / 2 + 6 = 246, just past the
    // centred text's right end. With a 16 px spinner, the min caps x at 300 - 16 - 8 = 276.
    const int x = (m_checkout->width() + textWidth) / 2 + 6;
    m_spinner->setGeometry(std::min(x, m_checkout->width() - size.width() - 8),
                           (m_checkout->height() - size.height()) / 2, size.width(), size.height());
}

void CartPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button's width follows the panel's, so the spinner has to be placed again after each
    // resize.
    placeSpinner();
}

QPushButton *CartPanel::qtyButton(int line, bool plus) const
{
    // A line index outside the built rows gives null rather than a button.
    if (line < 0 || line >= m_qtyButtons.size())
        return nullptr;
    return plus ? m_qtyButtons[line].second : m_qtyButtons[line].first;
}

} // namespace zelvanor::sales
