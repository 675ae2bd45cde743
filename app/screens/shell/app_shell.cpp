/*
 * Builds the signed-in frame around a page stack. The constructor lays out the sidebar, a drawer
 * that holds a second sidebar, the top bar, one empty slot page per section key and a fallback
 * page, then shows the current section. Every navigation goes through navigateTo, which updates
 * AppShellState, writes any focus id into the inventory or debts holder, closes the drawer and
 * calls showCurrent. showCurrent builds a section's screen on first use through the injected
 * builder. After the first paint, prewarmNext fills the remaining slots one per timer tick, while
 * resizes switch between the wide and compact layouts.
 */
#include "app/screens/shell/app_shell.h"

#include "app/screens/shell/background_glow.h"
#include "app/screens/shell/page_area.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/shell_drawer.h"
#include "app/screens/shell/sidebar.h"
#include "app/screens/shell/top_bar.h"
#include "app/services/chat_service.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvanor {

AppShell::AppShell(const AppUser &user, const Store &store, QWidget *parent,
                   SectionBuilder builder)
    : QWidget(parent), m_builder(std::move(builder)), m_glow(new BackgroundGlow(this))
{
    setObjectName(QStringLiteral("shell"));
    // isManager is true for every role except employee. The context also carries the shell's own
    // navigation callback and pointers to its two focus holders, so every screen built later
    // shares the same holders.
    m_context = SectionContext{store.id,  user, store, user.role != AppRole::employee,
                               onNavigate(), &m_inventoryFocus, &m_debtsFocus};
    const bool management = m_context.isManager;
    m_sidebar = new Sidebar(management, store.storeName, onNavigate(), this);
    // The drawer gets a separate Sidebar instance, so the two must be kept in step: both
    // showCurrent and the unread-count callback update each one.
    m_drawer = new ShellDrawer(new Sidebar(management, store.storeName, onNavigate()), this);
    // The menu button goes to onMenu, whose effect depends on the layout mode at the time of the
    // click.
    m_topBar = new TopBar(user, store.id, [this] { onMenu(); }, onNavigate(), this);
    m_pages = new PageArea(this);

    auto *column = new QWidget(this);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(m_topBar);
    columnLayout->addWidget(m_pages, 1);

    // Right to left: the first item stands at the right edge.
    auto *row = new QHBoxLayout(this);
    // The shell takes any width it is given; below 700 pixels it drops the sidebar itself.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addWidget(column, 1);

    // One slot per section key, added to the stack in key order. Each slot stays empty until
    // ensureBuilt puts that section's screen into its layout.
    for (const QString &key : SectionKey::all()) {
        auto *slot = new QWidget;
        slot->setObjectName(QStringLiteral("section_") + key);
        auto *slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        m_slots.insert(key, slot);
        m_pages->stack()->addWidget(slot);
    }
    // Shown whenever the current key has no slot, because showCurrent falls back to it.
    m_unknownPage = new QWidget;
    m_pages->stack()->addWidget(m_unknownPage);
    // Keeps the glow under the sidebar and the column, so the content paints over it.
    m_glow->lower();
    // No transition at construction; the first transition plays from paintEvent.
    showCurrent(false);

    // Asked as the shop; 0 until the first count arrives.
    m_unreadCount = ChatService(store.id).watchUnreadCount(false, [this](int count) {
        // Both sidebars get the same count, so the badge matches whichever one is visible.
        m_sidebar->setUnreadCount(count);
        m_drawer->sidebar()->setUnreadCount(count);
    });
}

AppShell::~AppShell()
{
    // The screens go before the focus holders they were handed.
    delete m_drawer;
    delete m_pages;
}

OnNavigate AppShell::onNavigate()
{
    // The callback captures this, so it must not be called after the shell is destroyed.
    return [this](const QString &section, const std::optional<QString> &focusId) {
        navigateTo(section, focusId);
    };
}

void AppShell::navigateTo(const QString &section, const std::optional<QString> &focusId)
{
    // The holder is written before the switch builds a missing screen, so a screen built by
    // this very step starts listening after the change and leaves the id unacted on.
    if (const auto write = m_state.navigateTo(section, focusId))
        (write->inventory ? m_inventoryFocus : m_debtsFocus).setValue(write->id);
    // Closed on every navigation, so a pick made inside the drawer also hides it.
    m_drawer->close();
    // Although animate is true, showCurrent only plays the transition when the key differs from
    // the one shown. Navigating to the current section again, for example to pass a new focus id,
    // therefore does not animate.
    showCurrent(true);
}

void AppShell::ensureBuilt(const QString &key)
{
    // Keys without a slot are never built or marked, so an unknown section only ever shows the
    // fallback page.
    if (m_state.isBuilt(key) || !m_slots.contains(key))
        return;
    // A missing builder, or a builder that returns nullptr, still marks the key as built. The slot
    // stays empty, screenFor returns nullptr, and prewarming does not offer the key again.
    QWidget *screen = m_builder ? m_builder(key, m_context) : nullptr;
    QWidget *slot = m_slots.value(key);
    if (screen) {
        slot->layout()->addWidget(screen);
        m_screens.insert(key, screen);
    }
    m_state.markBuilt(key);
    // Emitted once per key, because the early return above stops any second build.
    emit sectionBuilt(key);
}

QWidget *AppShell::currentPage() const
{
    return m_pages->stack()->currentWidget();
}

void AppShell::showCurrent(bool animate)
{
    const QString &key = m_state.current();
    ensureBuilt(key);
    // An unknown key shows m_unknownPage.
    m_pages->stack()->setCurrentWidget(m_slots.value(key, m_unknownPage));
    m_sidebar->setCurrent(key);
    m_drawer->sidebar()->setCurrent(key);
    m_topBar->setTitle(sectionTitle(key));
    if (animate && key != m_shownKey)
        m_pages->playTransition();
    m_shownKey = key;
}

QSize AppShell::minimumSizeHint() const
{
    // The top bar's buttons beside the narrowest title and search field.
    return {392, 400};
}

void AppShell::paintEvent(QPaintEvent *)
{
    // m_firstFrame becomes true after the first paint. Later paints return at once, so the opening
    // transition and the prewarm chain each start only once.
    if (m_firstFrame)
        return;
    m_firstFrame = true;
    m_pages->playTransition();
    // Pre-building starts right after the first frame is on screen.
    QTimer::singleShot(0, this, [this] { prewarmNext(); });
}

// Builds one section per call, the first unbuilt key in key order, then reschedules itself
// kPrewarmInterval later. Keys already built by navigation are skipped. For example, with three
// keys left, they are built at 0, 350 and 700 ms, and a fourth call 350 ms later finds none and
// ends the chain.
void AppShell::prewarmNext()
{
    const auto next = m_state.nextToPrewarm();
    if (!next)
        return;
    ensureBuilt(*next);
    QTimer::singleShot(kPrewarmInterval, this, [this] { prewarmNext(); });
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The glow always covers the whole shell; the drawer is only resized while it is visible.
    m_glow->setGeometry(rect());
    if (m_drawer->isVisible())
        m_drawer->setGeometry(rect());
    applyLayout();
}

void AppShell::applyLayout()
{
    const ShellLayout layout = shellLayoutFor(width());
    // Skips the work only when the mode is unchanged and the sidebar's visibility already matches
    // it. For example, at 650 px with the sidebar still shown, the method hides it again.
    if (layout == m_layout && m_sidebar->isHidden() == (layout == ShellLayout::compact))
        return;
    m_layout = layout;
    m_sidebar->setVisible(layout == ShellLayout::wide);
    // Widening closes an open drawer, since the sidebar now shows.
    if (layout == ShellLayout::wide)
        m_drawer->close();
}

void AppShell::onMenu()
{
    // In compact mode the menu opens the drawer; in wide mode it toggles the collapsed flag kept
    // in the state.
    if (m_layout == ShellLayout::compact) {
        m_drawer->open();
        return;
    }
    m_state.toggleCollapsed();
    m_sidebar->setCollapsed(m_state.collapsed());
}

} // namespace zelvanor
