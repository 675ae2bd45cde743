/*
 * Builds the welcome page for a freshly created account. A centred column of at most 400 pixels
 * holds a hand badge, a greeting, an account line, a card of three feature rows and a start
 * button. greeting and accountLine are static, so their texts can be computed without the widget.
 * The start button only calls the onStart callback handed in; the screen keeps no other state.
 */
#include "app/screens/welcome/new_account_welcome_screen.h"

#include "app/screens/login/session_page.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/pop_in.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The 92-pixel circle in the violet gradient with the waving hand.
class HandBadge : public QWidget
{
public:
    explicit HandBadge(QWidget *parent) : QWidget(parent) { setFixedSize(92, 92); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(0xFF8B5CF6));
        gradient.setColorAt(1, QColor::fromRgba(0xFF6366F1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(rect());
        QFont f = font();
        f.setPixelSize(40);
        painter.setFont(f);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("👋"));
    }
};

// A small teal tile holding one icon.
class FeatureIcon : public QWidget
{
public:
    FeatureIcon(const QString &icon, QWidget *parent) : QWidget(parent), m_icon(icon)
    {
        setFixedSize(34, 34);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &palette = AppTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.successSoft);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        // The icon is drawn inset 8 pixels on every side, leaving an 18-pixel square inside the
        // 34-pixel tile.
        paintShellIcon(painter, m_icon, QRectF(rect()).adjusted(8, 8, -8, -8), palette.success);
    }

private:
    QString m_icon;
};

// The welcome's texts wrap within the column.
QLabel *textLabel(const QString &text, qreal pixels, QFont::Weight weight, const QColor &colour,
                  QWidget *parent)
{
    // Word wrap lets a long name or store name break onto more lines within the 400-pixel column
    // instead of widening it.
    QLabel *label = sessionText(text, pixels, weight, colour, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString NewAccountWelcomeScreen::greeting(const QString &fullName)
{
    // An empty name leaves just the greeting prefix and its comma.
    return QStringLiteral("أهلاً فيك، ") + fullName;
}

QString NewAccountWelcomeScreen::accountLine(const std::optional<QString> &storeName)
{
    // Only a missing store name drops the quoted part; a present but empty name still gets the
    // quotes.
    if (!storeName)
        return QStringLiteral("حسابك جاهز — مرحباً بيك بزلفانور");
    return QStringLiteral("حساب \"") + *storeName + QStringLiteral("\" جاهز — مرحباً بيك بزلفانور");
}

NewAccountWelcomeScreen::NewAccountWelcomeScreen(const QString &fullName,
                                                 const std::optional<QString> &storeName,
                                                 std::function<void()> onStart, QWidget *parent)
    : QWidget(parent)
{
    setUpSessionPage(this, QStringLiteral("welcomePage"));
    const AppPalette &palette = AppTheme::of(this);

    auto *column = new QWidget(this);
    // Caps the column's width; the labels' word wrap relies on this cap to break lines.
    column->setMaximumWidth(400);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    layout->addWidget(new HandBadge(column), 0, Qt::AlignHCenter);
    layout->addSpacing(22);
    auto *hello = textLabel(greeting(fullName), 26, QFont::Black, palette.textPrimary, column);
    hello->setObjectName(QStringLiteral("welcomeGreeting"));
    hello->setAlignment(Qt::AlignCenter);
    layout->addWidget(hello);
    layout->addSpacing(8);
    auto *line = textLabel(accountLine(storeName), 14.5, QFont::Normal, palette.textSecondary, column);
    line->setObjectName(QStringLiteral("welcomeAccountLine"));
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    layout->addSpacing(26);
    layout->addWidget(buildFeatures());
    layout->addSpacing(24);

    auto *start = new QPushButton(QStringLiteral("يلا نبدأ"), column);
    start->setObjectName(QStringLiteral("startButton"));
    styleSessionButton(start, 16, 50);
    // onStart is moved into the capture; an empty function leaves the button inert.
    connect(start, &QPushButton::clicked, this, [onStart = std::move(onStart)] {
        if (onStart)
            onStart();
    });
    layout->addWidget(start);

    centreSessionColumn(this, column, 24);
    new PopIn(column, 450);
}

QWidget *NewAccountWelcomeScreen::buildFeatures()
{
    const AppPalette &palette = AppTheme::of(this);
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("welcomeFeatures"));
    // A plain QWidget paints a style-sheet background only when WA_StyledBackground is set.
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the rule to the card itself, so its labels and icons do not pick up
    // the border and background.
    card->setStyleSheet(QStringLiteral("#welcomeFeatures { background: %1; border: 1px solid %2;"
                                       " border-radius: 18px; }")
                            .arg(palette.surface.name(), palette.border.name(QColor::HexArgb)));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(18, 16, 18, 16);
    rows->setSpacing(14);
    // Icon names are kept as Latin-1 literals and converted once per row.
    const std::pair<const char *, QString> features[] = {
        {"pos", QStringLiteral("سجل مبيعاتك اليومية بضغطة وحدة")},
        {"box", QStringLiteral("تابع مخزونك واعرف وين المنتجات الناقصة")},
        {"chart", QStringLiteral("شوف تقارير أرباحك ومبيعاتك أول بأول")},
    };
    for (const auto &[icon, text] : features) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new FeatureIcon(QString::fromLatin1(icon), card));
        // Stretch 1 gives the text the width left after the 34-pixel icon and the 12-pixel gap, so
        // it wraps there.
        row->addWidget(textLabel(text, 14, QFont::Medium, palette.textPrimary, card), 1);
        rows->addLayout(row);
    }
    return card;
}

} // namespace zelvanor
