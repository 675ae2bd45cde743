/*
 * Lays out the top bar and wires its buttons and notifications. The constructor builds the widgets
 * in one row and subscribes to the store's products and backups. Each arrival updates TopBarState
 * and then calls refreshNotifications, which pushes the badge count to the bell and the list to
 * the panel if one is open. The bell's tap flips the state first and then creates or deletes the
 * panel, so the badge follows the new open state. Two local widgets paint the user's initial tile
 * and an eliding title.
 */
#include "app/screens/shell/top_bar.h"

#include "app/screens/shell/global_search.h"
#include "app/screens/shell/icon_button.h"
#include "app/screens/shell/notifications_panel.h"
#include "app/services/auth_service.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/name_initial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace zelvanor {

namespace {

// A small tile in the violet gradient with one letter.
class InitialTile : public QWidget
{
public:
    InitialTile(const QString &letter, QWidget *parent) : QWidget(parent), m_letter(letter)
    {
        setFixedSize(36, 36);
        setObjectName(QStringLiteral("userInitial"));
        setAccessibleName(letter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &palette = AppTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topRight(), rect().bottomLeft());
        gradient.setColorAt(0, palette.accent);
        gradient.setColorAt(1, palette.accent2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        QFont f = font();
        f.setPixelSize(15);
        f.setBold(true);
        painter.setFont(f);
        painter.setPen(palette.onAccent);
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

// The section's title; when the bar runs short of room it ends in an ellipsis rather than
// being cut off mid-word.
class TitleLabel : public QLabel
{
public:
    explicit TitleLabel(QWidget *parent) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect box = contentsRect();
        // Elides to the contents width on each paint, so the title shortens as the bar narrows
        // instead of being clipped by QLabel's own painting.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, box.width());
        // visualAlignment mirrors a leading or trailing alignment for a right-to-left layout,
        // which the raw alignment flags would not do here.
        style()->drawItemText(&painter, box,
                              int(QStyle::visualAlignment(layoutDirection(), alignment())),
                              palette(), isEnabled(), shown, foregroundRole());
    }
};

} // namespace

TopBar::TopBar(const AppUser &user, const QString &storeId, std::function<void()> onMenu,
               OnNavigate onNavigate, QWidget *parent)
    : QWidget(parent), m_user(user), m_storeId(storeId), m_onNavigate(std::move(onNavigate)),
      m_title(new TitleLabel(this)), m_menu(new IconButton(QStringLiteral("menu"), 40, this)),
      m_signOut(new IconButton(QStringLiteral("logout"), 40, this)),
      m_bell(new IconButton(QStringLiteral("bell"), 40, this)),
      m_search(new GlobalSearch(storeId, user.role, m_onNavigate, this))
{
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(68);
    m_menu->setObjectName(QStringLiteral("menuButton"));
    m_signOut->setObjectName(QStringLiteral("signOutButton"));
    m_bell->setObjectName(QStringLiteral("bellButton"));
    connect(m_bell, &QAbstractButton::clicked, this, [this] { toggleNotifs(); });
    connect(m_signOut, &QAbstractButton::clicked, this, [this] { signOut(); });
    m_title->setObjectName(QStringLiteral("topBarTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::ExtraBold);
    m_title->setFont(titleFont);
    // A long title gives way before the bar's buttons do, keeping a letter or two and the
    // ellipsis.
    m_title->setMinimumWidth(48);
    // onMenu is moved into the capture; an empty function makes the button do nothing.
    connect(m_menu, &QAbstractButton::clicked, this, [onMenu = std::move(onMenu)] {
        if (onMenu)
            onMenu();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);
    row->addWidget(m_menu);
    row->addWidget(m_title);
    // The stretch takes the spare width, pushing the search, bell, separator, tile and sign-out
    // button to the far end of the row.
    row->addStretch(1);
    row->addWidget(m_search);
    row->addWidget(m_bell);
    auto *separator = new QWidget(this);
    separator->setFixedSize(1, 28);
    separator->setAutoFillBackground(true);
    QPalette sepPalette = separator->palette();
    sepPalette.setColor(QPalette::Window, AppTheme::of(this).border);
    separator->setPalette(sepPalette);
    row->addWidget(separator);
    row->addWidget(buildInitialTile());
    row->addWidget(m_signOut);

    // The service itself is a local; only the returned subscriptions are kept in members, and
    // their callbacks capture this.
    StoreDataService service(storeId);
    m_products = service.watchProducts([this](const QList<Product> &products) {
        m_state.setProducts(products);
        refreshNotifications();
    });
    m_backups = service.watchBackups([this](const QList<BackupRecord> &backups) {
        m_state.setBackups(backups);
        refreshNotifications();
    });
}

TopBar::~TopBar()
{
    // The panel is built against window() rather than this bar, so the bar deletes it here;
    // through the QPointer, the delete does nothing once the panel is already gone.
    delete m_panel;
}

NotificationsPanel *TopBar::panel() const
{
    return m_panel;
}

void TopBar::toggleNotifs()
{
    // The state flips before the panel changes. Opening therefore marks the current notifications
    // seen, and refreshNotifications then sends a badge of 0.
    m_state.toggleNotifs();
    if (!m_state.panelOpen()) {
        delete m_panel;
    } else {
        // A new panel is built on every opening rather than kept hidden between taps.
        m_panel = new NotificationsPanel(m_bell, window());
    }
    // On closing, this restores the bell's badge to whatever arrived while the panel was open.
    refreshNotifications();
}

void TopBar::refreshNotifications()
{
    m_bell->setBadgeCount(m_state.badgeCount());
    if (m_panel)
        m_panel->show(m_state.notifs());
}

void TopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Re-places an open panel whenever the bar's size changes.
    if (m_panel)
        m_panel->place();
}

void TopBar::signOut()
{
    // No confirmation: the sign-in state takes the user back to the sign-in page.
    [](AuthService auth) -> QCoro::Task<> {
        try {
            co_await auth.logout();
        } catch (...) {
            // Nothing to report; the user stays where he is.
        }
    }(AuthService());
}

QWidget *TopBar::buildInitialTile()
{
    return new InitialTile(initialOf(m_user.fullName), this);
}

void TopBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString TopBar::title() const
{
    return m_title->text();
}

QString TopBar::initialOf(const QString &fullName)
{
    return nameInitial(fullName);
}

} // namespace zelvanor
