#include "app/screens/sales/prompt_dialog.h"

#include "app/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor::sales {

namespace {

constexpr int kInset = 24;
constexpr int kCircle = 64;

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

class Card : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &p = AppTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(p.border, 1));
        painter.setBrush(p.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    }
};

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
    : QDialog(context ? context->window() : nullptr), m_title(title), m_card(new Card(this)),
      m_column(new QVBoxLayout(m_card))
{
    if (parentWidget())
        setWindowFlags(Qt::Widget);
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(false);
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
    m_column->addSpacing(8);

    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

void PromptDialog::addButtons(const QList<QPushButton *> &buttons, bool sideBySide)
{
    QBoxLayout *row = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout)
                                 : static_cast<QBoxLayout *>(new QVBoxLayout);
    row->setSpacing(10);
    for (QPushButton *button : buttons)
        row->addWidget(button, 1);
    m_column->addLayout(row);
}

QPushButton *PromptDialog::filledButton(const QString &text, const QIcon &icon)
{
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

void PromptDialog::setVisible(bool visible)
{
    if (visible && parentWidget()) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    QDialog::setVisible(visible);
    if (visible) {
        relayout();
        setFocus(Qt::PopupFocusReason);
    }
}

QRect PromptDialog::cardGeometry() const
{
    return m_card->geometry();
}

void PromptDialog::relayout()
{
    const int cardWidth = std::min(kMaxWidth, std::max(0, width() - 2 * kInset));
    const int cardHeight = m_card->layout()->hasHeightForWidth()
                               ? m_card->layout()->totalHeightForWidth(cardWidth)
                               : m_card->sizeHint().height();
    m_card->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth,
                        cardHeight);
}

bool PromptDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void PromptDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void PromptDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void PromptDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    relayout();
}

} // namespace zelvanor::sales
