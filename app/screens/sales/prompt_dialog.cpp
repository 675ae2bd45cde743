/*
 * Builds the shared look of the sales prompts: a card holding a column with a round icon, a bold
 * title, a wrapped body text and, once addButtons is called, the answer buttons. The three static
 * factories give buttons one style sheet and differ only in fill, border and text colour. relayout
 * centres the card in the layer and sizes it to its content at the width it gets. Showing the
 * dialog also gives it focus.
 */
#include "app/screens/sales/prompt_dialog.h"

#include "app/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor::sales {

namespace {

// The smallest gap kept between the card and each side of the layer.
constexpr int kInset = 24;
// The round icon's diameter.
constexpr int kCircle = 64;

// A fixed circle in the given colour with the icon painted 18 px inside it, which leaves a 28 px
// icon within the 64 px circle.
class RoundIcon : public QWidget
{
public:
    RoundIcon(const QIcon &icon, const QColor &circle) : m_icon(icon), m_circle(circle)
    {
        setFixedSize(kCircle, kCircle);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_circle);
        painter.drawEllipse(rect());
        m_icon.paint(&painter, rect().adjusted(18, 18, -18, -18));
    }

private:
    QIcon m_icon;
    QColor m_circle;
};

// One style sheet for every answer button, so they share height, radius and font and differ only
// in the three colours passed in.
QString buttonStyle(const QString &background, const QString &border, const QString &colour)
{
    return QStringLiteral("QPushButton { background: %1; border: %2; color: %3;"
                          " border-radius: 12px; font-size: 14px; font-weight: bold;"
                          " padding: 0 14px; min-height: 44px; }")
        .arg(background, border, colour);
}

} // namespace

PromptDialog::PromptDialog(QWidget *context, const QIcon &icon, const QColor &circle,
                           const QString &title, const QString &text)
    : ModalLayer(context), m_title(title), m_column(new QVBoxLayout(card()))
{
    const AppPalette &p = AppTheme::of(context);

    m_column->setContentsMargins(24, 26, 24, 22);
    m_column->setSpacing(12);
    m_column->addWidget(new RoundIcon(icon, circle), 0, Qt::AlignHCenter);
    auto *heading = new QLabel(title);
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setWeight(QFont::Black);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(p.textPrimary.name()));
    m_column->addWidget(heading);
    auto *body = new QLabel(text);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(p.textSecondary.name()));
    m_column->addWidget(body);
    // This spacing separates the body text from the buttons; each later addButtons call appends
    // another row below it.
    m_column->addSpacing(8);
}

void PromptDialog::addButtons(const QList<QPushButton *> &buttons, bool sideBySide)
{
    // Both choices are box layouts, so one loop fills either. Stretch 1 gives side-by-side buttons
    // equal widths.
    QBoxLayout *row = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout)
                                 : static_cast<QBoxLayout *>(new QVBoxLayout);
    row->setSpacing(10);
    for (QPushButton *button : buttons)
        row->addWidget(button, 1);
    m_column->addLayout(row);
}

QPushButton *PromptDialog::filledButton(const QString &text, const QIcon &icon)
{
    // These factories take no widget, so their fixed colours come from AppPalette::dark() rather
    // than from the window's theme.
    const AppPalette p = AppPalette::dark();
    auto *button = new QPushButton(icon, text);
    button->setIconSize(QSize(18, 18));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(buttonStyle(p.accent.name(), QStringLiteral("none"), p.onAccent.name()));
    return button;
}

QPushButton *PromptDialog::outlinedButton(const QString &text, const QColor &textColour)
{
    const AppPalette p = AppPalette::dark();
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(buttonStyle(QStringLiteral("transparent"),
                                      QStringLiteral("1px solid ") + p.textSecondary.name(),
                                      textColour.name()));
    return button;
}

QPushButton *PromptDialog::textButton(const QString &text, const QColor &textColour)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        buttonStyle(QStringLiteral("transparent"), QStringLiteral("none"), textColour.name()));
    return button;
}

// Taking focus when shown sends keyboard input to the prompt rather than to the widget that had
// it.
void PromptDialog::setVisible(bool visible)
{
    ModalLayer::setVisible(visible);
    if (visible)
        setFocus(Qt::PopupFocusReason);
}

void PromptDialog::relayout()
{
    // The card is the layer width minus 24 px on each side, capped at 380 and never negative: a
    // 1000 px layer gives 380, and a 300 px layer gives 252.
    const int cardWidth = std::min(kMaxWidth, std::max(0, width() - 2 * kInset));
    // When the layout holds word-wrapped labels, its height is measured at exactly that width;
    // otherwise the card's size hint is used.
    const int cardHeight = card()->layout()->hasHeightForWidth()
                               ? card()->layout()->totalHeightForWidth(cardWidth)
                               : card()->sizeHint().height();
    // Integer halves centre the card, so an odd leftover puts the extra pixel on the right and at
    // the bottom.
    card()->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth,
                        cardHeight);
}

} // namespace zelvanor::sales
