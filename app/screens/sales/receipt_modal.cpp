/*
 * Builds and places the on-screen receipt, a translucent layer that fills its host and holds one
 * rounded card whose contents are fixed at construction from an Invoice. The constructor builds
 * the card, and from then on placeCard sizes it on every show and resize: it centres the card and
 * caps its height so the scrolling body takes any overflow. The first showEvent also attaches a
 * PopIn to the card, and m_popped stops later shows from attaching another. Taps on the dimmed
 * area are swallowed, and only the done button emits closeRequested.
 */
#include "app/screens/sales/receipt_modal.h"

#include "app/screens/sales/payment_method_labels.h"
#include "app/screens/sales/sales_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/number_text.h"
#include "app/widgets/pop_in.h"
#include "app/widgets/thin_scroll_area.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelvanor::sales {

namespace {

// Smallest gap kept between the card and each edge of the layer; placeCard subtracts it twice from
// both the width and the height.
constexpr int kInset = 20;
// The card's padding. placeCard adds these same values back when it predicts the card's natural
// height, so the two uses must stay in step.
constexpr QMargins kCardMargins(22, 24, 22, 20);
// Space between the scroll area and the done button, which placeCard's height sum also counts.
constexpr int kDoneGap = 16;

// Returns a new label with no parent; ownership passes to whatever layout or widget receives it.
// The colour is set through a style sheet with a transparent background so the card's fill shows
// behind the text.
QLabel *text(const QString &value, int pixels, bool bold, const QColor &colour)
{
    auto *label = new QLabel(value);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

// Puts the caption at the row's start and the value at its end, with a stretch between them, so
// the figures line up along one edge of the card.
QLayout *row(const QString &caption, QLabel *value, const QColor &captionColour)
{
    auto *line = new QHBoxLayout;
    line->addWidget(text(caption, 14, false, captionColour));
    line->addStretch(1);
    line->addWidget(value);
    return line;
}

// A one-pixel separator. HexArgb keeps the alpha of the border colour, which name() alone would
// drop.
QFrame *rule(const QColor &colour)
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name(QColor::HexArgb)));
    return line;
}

// Round 64-px emblem. A credit sale gets a clock on the soft accent fill; any other sale gets a
// check on the soft success fill.
class Badge : public QWidget
{
public:
    Badge(bool credit, const AppPalette &p)
        : m_icon(salesIcon(credit ? SalesIcon::clock : SalesIcon::check,
                           credit ? p.accent : p.success)),
          m_fill(credit ? p.accentSoft : p.successSoft)
    {
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(rect());
        // The icon is drawn 16 px inside each edge, so it fills the central 32×32 of the 64×64
        // circle.
        m_icon.paint(&painter, rect().adjusted(16, 16, -16, -16));
    }

private:
    QIcon m_icon;
    QColor m_fill;
};

} // namespace

// m_card is built in the initialiser list. By then the QWidget base already has its parent, so
// buildCard can read the theme through parentWidget(). The geometry follows the parent only here;
// SalesScreen::applyLayout keeps it matched afterwards.
ReceiptModal::ReceiptModal(const Invoice &invoice, QWidget *parent)
    : QWidget(parent), m_card(buildCard(invoice))
{
    setLayoutDirection(Qt::RightToLeft);
    // buildCard creates the card without a parent; reparenting it here makes the layer own it and
    // show it together with itself.
    m_card->setParent(this);
    if (parent)
        setGeometry(parent->rect());
}

QWidget *ReceiptModal::buildCard(const Invoice &invoice)
{
    const AppPalette &p = AppTheme::of(parentWidget());
    // A positive debt selects the credit look, which sets the badge, the title and the debt row.
    const bool credit = invoice.debtAmount() > 0;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("receiptCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rule is scoped to #receiptCard so that its border and radius do not cascade onto the
    // labels inside. WA_StyledBackground is what lets a plain QWidget paint this background.
    card->setStyleSheet(QStringLiteral("#receiptCard { background: %1; border: 1px solid %2;"
                                       " border-radius: 18px; }")
                            .arg(p.surface.name(), p.border.name(QColor::HexArgb)));
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(kCardMargins);
    outer->setSpacing(kDoneGap);
    // Everything above "تم" scrolls when a sale of many lines is taller than the window.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("receiptBody"));
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_scroll = new QScrollArea;
    makeThinScrollArea(m_scroll, 6, 4);
    setScrolledContent(m_scroll, m_body);
    // Stretch 1 gives the scroll area whatever height placeCard leaves after the margins, the gap
    // and the done button.
    outer->addWidget(m_scroll, 1);
    column->addWidget(new Badge(credit, p), 0, Qt::AlignHCenter);
    QLabel *title =
        text(credit ? QStringLiteral("تم تسجيل البيع") : QStringLiteral("تمت عملية البيع بنجاح"),
             18, true, p.textPrimary);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // customerName is optional, and no line is shown when it is absent or empty.
    if (invoice.customerName && !invoice.customerName->isEmpty()) {
        QLabel *customer = text(*invoice.customerName, 13, false, p.textSecondary);
        customer->setAlignment(Qt::AlignCenter);
        column->addWidget(customer);
    }
    column->addWidget(rule(p.border));
    for (const InvoiceItem &item : invoice.items) {
        auto *line = new QHBoxLayout;
        // Each line shows the name with its quantity, and the line total price × qty at its end;
        // for example, price 250 and qty 3 show 750. The name wraps and takes the stretch, so a
        // long name never pushes the amount off the card.
        QLabel *name = text(item.name + QStringLiteral(" × ") + QString::number(item.qty), 13,
                            false, p.textPrimary);
        name->setWordWrap(true);
        line->addWidget(name, 1);
        line->addWidget(text(wholeNumberText(item.price * static_cast<double>(item.qty)), 13, true,
                             p.textPrimary));
        column->addLayout(line);
    }
    column->addWidget(rule(p.border));
    column->addLayout(row(QStringLiteral("الإجمالي"),
                          text(moneyText(invoice.total), 20, true, p.accent), p.textSecondary));
    column->addLayout(row(QStringLiteral("المبلغ المستلم"),
                          text(moneyText(invoice.paidAmount), 15, true, p.success),
                          p.textSecondary));
    // The method row appears only when something was received; a sale left entirely as debt has no
    // method to show.
    if (invoice.paidAmount > 0) {
        column->addLayout(
            row(QStringLiteral("طريقة الدفع"),
                text(paymentMethodLabel(invoice.paymentMethod), 14, true, p.textPrimary),
                p.textSecondary));
    }
    // The debt row uses the danger colour for both the caption and the amount.
    if (credit) {
        column->addLayout(row(QStringLiteral("أُضيف إلى دين الزبون"),
                              text(moneyText(invoice.debtAmount()), 15, true, p.danger), p.danger));
    }
    m_done = new QPushButton(QStringLiteral("تم"));
    m_done->setCursor(Qt::PointingHandCursor);
    m_done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                         " border-radius: 12px; min-height: 44px;"
                                         " font-size: 15px; font-weight: bold; }")
                              .arg(p.accent.name(), p.onAccent.name()));
    // The button only asks for the receipt to close. SalesScreen routes this to
    // SalesScreenState::closeReceipt, whose saleChanged then removes the modal.
    connect(m_done, &QPushButton::clicked, this, &ReceiptModal::closeRequested);
    outer->addWidget(m_done);
    return card;
}

void ReceiptModal::placeCard()
{
    // The card width is kMaxCardWidth, reduced to the layer width minus both insets and never
    // negative. A 300-px layer gives 260; an 800-px layer gives 360.
    const int width = std::min(kMaxCardWidth, std::max(0, this->width() - 2 * kInset));
    // The whole card when it fits; else the window's height, the lines scrolling above "تم".
    const int bodyWidth = width - kCardMargins.left() - kCardMargins.right();
    // totalHeightForWidth counts the wrapped item names at this exact body width, so the predicted
    // height matches what the layout will actually need.
    const int natural = kCardMargins.top() + m_body->layout()->totalHeightForWidth(bodyWidth) +
                        kDoneGap + m_done->sizeHint().height() + kCardMargins.bottom();
    // For example, a natural height of 700 in a 600-px-tall layer gives 560, and the scroll area
    // absorbs the difference.
    const int height = std::min(natural, std::max(0, this->height() - 2 * kInset));
    // Centres the card on both axes within the layer.
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void ReceiptModal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeCard();
    // Animates only on the first show; a later hide and show places the card again without
    // animating.
    if (!m_popped) {
        m_popped = true;
        // The card is already placed before PopIn is attached to it.
        new PopIn(m_card, kPopInMs);
    }
}

void ReceiptModal::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 115)); // black at 45 %
}

void ReceiptModal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the card centred, and its height capped, whenever the host is resized.
    placeCard();
}

void ReceiptModal::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the darkened area takes the tap and does nothing
}

} // namespace zelvanor::sales
