/*
 * Drives a whole AppShell on the test backend. It covers timed pre-building of every section for
 * both roles, sections whose builder returns no screen, and focus ids reaching screens through
 * their holders. It also covers the switch between drawer and sidebar at the width threshold, top
 * bar controls at narrow widths, the sidebar's selection bar and unread badge, and the background
 * glow's stepping. Where a test must count builds or see what a screen was asked to reveal, the
 * section builder is replaced with probes or plain widgets; otherwise the shell makes its real
 * screens.
 */
#include "app/screens/messages/messages_screen.h"
#include "app/screens/shell/app_shell.h"
#include "app/screens/shell/background_glow.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/shell_drawer.h"
#include "app/screens/shell/sidebar.h"
#include "app/screens/shell/top_bar.h"
#include "app/services/chat_service.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zelvanor::testing {
namespace {

// A section screen that listens to its focus holder from its creation on, as the inventory
// and debts screens do, and counts what it was asked to reveal.
class ProbeScreen : public QWidget
{
public:
    // A null holder, which the probe builder passes for every section except inventory and debts,
    // leaves the probe unconnected.
    explicit ProbeScreen(FocusRequest *holder)
    {
        if (holder)
            QObject::connect(holder, &FocusRequest::changed, this, [this, holder] {
                // Only a change to a present id is recorded, so a holder that emits after being
                // cleared adds nothing.
                if (holder->value())
                    revealed.append(*holder->value());
            });
    }
    QStringList revealed;
};

// The builder gives each probe only its own section's holder from the context, so a probe hears
// only the focus meant for it.
AppShell::SectionBuilder probes()
{
    return [](const QString &key, const SectionContext &context) -> QWidget * {
        if (key == SectionKey::inventory)
            return new ProbeScreen(context.inventoryFocus);
        if (key == SectionKey::debts)
            return new ProbeScreen(context.debtsFocus);
        return new ProbeScreen(nullptr);
    };
}

class AppShellTest : public ShellBackendTest
{
};

// Runs the pre-build test once for each role listed in the instantiation below.
class AppShellRoleTest : public ShellBackendTest, public ::testing::WithParamInterface<AppRole>
{
};

TEST_P(AppShellRoleTest, PrebuildsEveryPageOneAtATimeInKeyOrder)
{
    AppShell shell(shopUser(GetParam()), shop());
    QStringList order;
    QList<qint64> builtAt; // ms since the shell was first shown
    QElapsedTimer clock;
    QObject::connect(&shell, &AppShell::sectionBuilt, [&](const QString &key) {
        order << key;
        builtAt << clock.elapsed();
    });
    // Before the shell is shown, only the dashboard, the starting section, is built.
    EXPECT_EQ(shell.state().builtOrder(), QList<QString>{SectionKey::dashboard});
    shell.resize(1000, 700);
    clock.start();
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    QCoreApplication::processEvents();
    // The first frame brings "sales" at once; the rest follow one per step.
    EXPECT_EQ(order, QStringList{SectionKey::sales});
    // Ten builds cover every key except the dashboard, which existed from construction.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 10; }, 8000));
    // Once all are built, the built order matches key order, with the dashboard first.
    EXPECT_EQ(QStringList(shell.state().builtOrder()), QStringList(SectionKey::all()));
    // The shell's own timer spaces the steps: never two sections within 350 ms of each
    // other, so "messages" comes 2450 ms and "sales_history" 3150 ms or more after "sales".
    // (Only the lower bound holds on a loaded machine; a timer never fires early.)
    for (int i = 1; i < builtAt.size(); ++i)
        EXPECT_GE(builtAt[i] - builtAt[i - 1], 349) << order[i].toStdString();
    // Messages comes seven steps after sales here: 7 × 350 = 2450 ms.
    EXPECT_GE(builtAt[order.indexOf(SectionKey::messages)] - builtAt[0], 2450 - 1);
    EXPECT_GE(builtAt.last() - builtAt[0], 3150 - 1);
    // Pre-building makes the real screens for every role, the messages screen included.
    EXPECT_NE(qobject_cast<MessagesScreen *>(shell.screenFor(SectionKey::messages)), nullptr);
    // Pre-building leaves the visible page on the dashboard.
    EXPECT_EQ(shell.currentPage()->objectName(), QStringLiteral("section_dashboard"));
}

INSTANTIATE_TEST_SUITE_P(Roles, AppShellRoleTest,
                         ::testing::Values(AppRole::manager, AppRole::employee));

TEST_F(AppShellTest, ASectionWithoutAScreenShowsAnEmptyAreaInItsSlot)
{
    // The third argument is left null, and the builder returns no screen for reports only.
    AppShell shell(shopUser(AppRole::manager), shop(), nullptr,
                   [](const QString &key, const SectionContext &) -> QWidget * {
                       return key == SectionKey::reports ? nullptr : new QWidget;
                   });
    shell.navigateTo(SectionKey::reports);
    EXPECT_EQ(shell.screenFor(SectionKey::reports), nullptr);
    // The slot keeps its section name even though nothing was built into it.
    EXPECT_EQ(shell.currentPage()->objectName(), QStringLiteral("section_reports"));
    shell.navigateTo(SectionKey::expenses);
    EXPECT_NE(shell.screenFor(SectionKey::expenses), nullptr);
}

TEST_F(AppShellTest, ASectionOpenedBeforeItsTurnIsNotBuiltTwice)
{
    int reportsBuilt = 0;
    AppShell shell(shopUser(AppRole::manager), shop(), nullptr,
                   [&](const QString &key, const SectionContext &) -> QWidget * {
                       if (key == SectionKey::reports)
                           ++reportsBuilt;
                       return new QWidget;
                   });
    // Navigating before show builds reports at once, so pre-building later finds it already done.
    shell.navigateTo(SectionKey::reports);
    QWidget *reports = shell.screenFor(SectionKey::reports);
    shell.resize(1000, 700);
    shell.show();
    // Eleven means every section is built, after which the reports build count can no longer
    // change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.state().builtOrder().size() == 11; }, 8000));
    EXPECT_EQ(reportsBuilt, 1);
    // The slot holds the same widget, not a second one.
    EXPECT_EQ(shell.screenFor(SectionKey::reports), reports);
}

TEST_F(AppShellTest, EmployeeCanStillReachManagementSectionsThroughNavigation)
{
    AppShell shell(shopUser(AppRole::employee), shop());
    for (const QString &key :
         {SectionKey::reports, SectionKey::expenses, SectionKey::salesHistory}) {
        // Calls the navigation callback directly, as the sidebar and search do, instead of
        // navigateTo.
        shell.onNavigate()(key, std::nullopt);
        EXPECT_EQ(shell.state().current(), key);
        EXPECT_EQ(shell.currentPage()->objectName(), QStringLiteral("section_") + key);
        EXPECT_EQ(shell.topBar()->title(), sectionTitle(key));
        // The employee's sidebar has no entry for these sections, so no selection bar is drawn.
        EXPECT_FALSE(shell.sidebar()->selectionBarRect()); // no entry for it in her list
    }
}

TEST_F(AppShellTest, FocusBeforeTheInventoryExistsStaysInTheHolderUnacted)
{
    AppShell shell(shopUser(AppRole::manager), shop(), nullptr, probes());
    // This navigation builds the inventory screen, but the id stays in the holder without reaching
    // the probe.
    shell.navigateTo(SectionKey::inventory, QStringLiteral("p1"));
    auto *inventory = static_cast<ProbeScreen *>(shell.screenFor(SectionKey::inventory));
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(shell.inventoryFocus().value(), std::optional<QString>(QStringLiteral("p1")));
    EXPECT_TRUE(inventory->revealed.isEmpty());
    // Asking again for the same product changes nothing while the holder keeps it.
    shell.navigateTo(SectionKey::inventory, QStringLiteral("p1"));
    // The same id again leaves the holder unchanged, so nothing is emitted.
    EXPECT_TRUE(inventory->revealed.isEmpty());
    // Once built, a new id reaches the listening screen.
    shell.navigateTo(SectionKey::inventory, QStringLiteral("p2"));
    // p2 differs from the held p1, so the holder emits and the probe records it.
    EXPECT_EQ(inventory->revealed, QStringList{QStringLiteral("p2")});
    // An inventory request leaves the debts holder untouched.
    EXPECT_FALSE(shell.debtsFocus().value());
}

TEST_F(AppShellTest, FocusGoesOnlyWithInventoryOrDebts)
{
    AppShell shell(shopUser(AppRole::manager), shop(), nullptr, probes());
    // Builds the debts probe first, so an id routed there by mistake would be recorded.
    shell.navigateTo(SectionKey::debts); // built and listening now
    // An id sent with the dashboard reaches neither holder, though the shell still moves to the
    // dashboard.
    shell.navigateTo(SectionKey::dashboard, QStringLiteral("c9"));
    EXPECT_EQ(shell.state().current(), SectionKey::dashboard);
    EXPECT_FALSE(shell.inventoryFocus().value());
    EXPECT_FALSE(shell.debtsFocus().value());
    shell.navigateTo(SectionKey::debts, QStringLiteral("c1"));
    auto *debts = static_cast<ProbeScreen *>(shell.screenFor(SectionKey::debts));
    // Exactly one entry, so nothing reached debts before c1.
    EXPECT_EQ(debts->revealed, QStringList{QStringLiteral("c1")});
}

TEST_F(AppShellTest, UnknownSectionShowsAnEmptyAreaAndNoTitle)
{
    AppShell shell(shopUser(AppRole::manager), shop());
    // A key outside SectionKey gets no title, an unnamed page and no selection bar.
    shell.navigateTo(QStringLiteral("nowhere"));
    EXPECT_EQ(shell.topBar()->title(), QString());
    EXPECT_TRUE(shell.currentPage()->objectName().isEmpty());
    EXPECT_FALSE(shell.sidebar()->selectionBarRect());
}

TEST_F(AppShellTest, WidthDecidesBetweenDrawerAndSidebarWithoutLosingState)
{
    AppShell shell(shopUser(AppRole::manager), shop());
    // 699 is one below the wide threshold, so the sidebar is hidden.
    shell.resize(699, 600);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    EXPECT_EQ(shell.layoutMode(), ShellLayout::compact);
    EXPECT_TRUE(shell.sidebar()->isHidden());
    shell.navigateTo(SectionKey::debts);
    QWidget *debts = shell.currentPage();

    // Crossing to 700 switches the layout but keeps the current section and its page widget.
    shell.resize(700, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.layoutMode(), ShellLayout::wide);
    EXPECT_FALSE(shell.sidebar()->isHidden());
    EXPECT_EQ(shell.state().current(), SectionKey::debts);
    EXPECT_EQ(shell.currentPage(), debts);
    // The wide sidebar shows the section that was chosen while it was hidden.
    EXPECT_EQ(shell.sidebar()->current(), SectionKey::debts);
}

TEST_F(AppShellTest, CompactMenuOpensTheDrawerAndAChoiceClosesIt)
{
    AppShell shell(shopUser(AppRole::manager), shop());
    shell.resize(500, 700);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    auto *menu = shell.topBar()->findChild<QAbstractButton *>(QStringLiteral("menuButton"));
    ASSERT_NE(menu, nullptr);
    menu->click();
    // In the compact layout the menu button opens the drawer.
    EXPECT_TRUE(shell.drawer()->isOpen());
    Sidebar *inDrawer = shell.drawer()->sidebar();
    EXPECT_FALSE(inDrawer->collapsed());
    // The drawer's sidebar is shown expanded at full width.
    EXPECT_EQ(inDrawer->width(), Sidebar::kExpandedWidth);
    // Let the drawer slide in, then choose the inventory in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inDrawer->x() == shell.width() - 224; }, 3000));
    QTest::mouseClick(inDrawer, Qt::LeftButton, {},
                      inDrawer->entryRect(SectionKey::inventory).center());
    EXPECT_EQ(shell.state().current(), SectionKey::inventory);
    // Choosing an entry navigates and closes the drawer straight away.
    EXPECT_FALSE(shell.drawer()->isOpen());
}

// However narrow the window, the bar keeps its controls on screen: the menu button is the
// only way to the drawer there.
TEST_F(AppShellTest, NarrowWindowKeepsEveryTopBarControlInside)
{
    AppShell shell(shopUser(AppRole::manager), shop());
    // Lays the bar out right to left for the checks below.
    shell.setLayoutDirection(Qt::RightToLeft);
    shell.show();
    // Visiting every key builds every screen, as pre-building would after start.
    for (const QString &key : SectionKey::all()) // every screen built, as a while after start
        shell.navigateTo(key);
    shell.navigateTo(SectionKey::sales);
    // Widths run from the shell's smallest hinted width up to a wide one, crossing the 700
    // threshold.
    for (int width : {shell.minimumSizeHint().width(), 420, 699, 1000}) {
        shell.resize(width, 700);
        QCoreApplication::processEvents();
        QList<QRect> taken;
        for (const char *name :
             {"menuButton", "globalSearch", "bellButton", "userInitial", "signOutButton"}) {
            auto *control = shell.topBar()->findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            // Each control's rectangle in shell coordinates, compared with the shell and with the
            // controls checked before it.
            const QRect inShell(control->mapTo(&shell, QPoint(0, 0)), control->size());
            EXPECT_TRUE(shell.rect().contains(inShell)) << name << " at width " << width;
            for (const QRect &other : taken)
                EXPECT_FALSE(inShell.intersects(other)) << name << " covers another at " << width;
            taken << inShell;
        }
    }
}

TEST_F(AppShellTest, WideMenuCollapsesTheSidebarAndTheDrawerStaysExpanded)
{
    AppShell shell(shopUser(AppRole::manager), shop());
    shell.resize(1000, 700);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    auto *menu = shell.topBar()->findChild<QAbstractButton *>(QStringLiteral("menuButton"));
    menu->click();
    // In the wide layout the button only flips the collapsed flag; the sidebar reaches its
    // collapsed width later, hence the wait.
    EXPECT_TRUE(shell.state().collapsed());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shell.sidebar()->width() == Sidebar::kCollapsedWidth; }, 3000));
    shell.resize(600, 700);
    menu->click();
    // At 600 the same button opens the drawer, whose sidebar stays expanded even though the flag
    // is set.
    EXPECT_TRUE(shell.drawer()->isOpen());
    EXPECT_FALSE(shell.drawer()->sidebar()->collapsed());
    shell.resize(1000, 700);
    QCoreApplication::processEvents();
    // Back at 1000, the wide sidebar is collapsed again because the flag kept its value.
    EXPECT_TRUE(shell.sidebar()->collapsed()); // the flag kept its value
}

TEST_F(AppShellTest, SidebarClickNavigatesAndMovesTheBar)
{
    AppShell shell(shopUser(AppRole::manager), shop());
    shell.resize(1000, 700);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    Sidebar *sidebar = shell.sidebar();
    QTest::mouseClick(sidebar, Qt::LeftButton, {}, sidebar->entryRect(SectionKey::backup).center());
    EXPECT_EQ(shell.state().current(), SectionKey::backup);
    // A section with an entry moves the selection bar onto that entry's rectangle.
    EXPECT_EQ(sidebar->selectionBarRect(), sidebar->entryRect(SectionKey::backup));
    QTest::mouseClick(sidebar, Qt::LeftButton, {},
                      sidebar->entryRect(SectionKey::settings).center());
    EXPECT_EQ(shell.state().current(), SectionKey::settings);
    EXPECT_FALSE(sidebar->selectionBarRect());
    // Settings shows a tint instead of the bar; sales history, which has no entry, gets neither.
    EXPECT_TRUE(sidebar->settingsTinted());
    shell.navigateTo(SectionKey::salesHistory);
    EXPECT_FALSE(sidebar->selectionBarRect());
    EXPECT_FALSE(sidebar->settingsTinted());
}

// The badge's colour at a point, read from a rendering of the sidebar.
bool redAt(Sidebar &sidebar, const QPointF &point)
{
    // The sidebar is rendered on each call, so the check sees the badge as painted after the last
    // setUnreadCount.
    const QImage image = sidebar.grab().toImage();
    const QColor colour = image.pixelColor(point.toPoint());
    // A pixel counts as badge red when red is above 200 and green is below 160.
    return colour.red() > 200 && colour.green() < 160;
}

TEST_F(AppShellTest, UnreadBadgeIsACircleUpToNineAndAPillFromTen)
{
    // Both the expanded and the collapsed sidebar get the same three checks.
    for (bool collapsed : {false, true}) {
        Sidebar sidebar(true, QStringLiteral("محل"), {});
        sidebar.resize(sidebar.width(), 700);
        sidebar.setCollapsed(collapsed, false);
        const QRect icon = sidebar.entryRect(SectionKey::messages);
        // The messages entry must exist, since the badge sits on its icon.
        ASSERT_FALSE(icon.isEmpty());

        sidebar.setUnreadCount(0);
        // With no unread messages, there is no badge.
        EXPECT_TRUE(sidebar.unreadBadgeRect().isEmpty());

        sidebar.setUnreadCount(7);
        const QRectF circle = sidebar.unreadBadgeRect();
        EXPECT_DOUBLE_EQ(circle.width(), circle.height());
        // A count of 7 draws a circle: 5 px left of its centre is red, while 2 px beyond its left
        // edge is not.
        EXPECT_TRUE(redAt(sidebar, circle.center() + QPointF(-5, 0))) << collapsed;
        const QPointF beyondCircle(circle.left() - 2, circle.center().y());
        EXPECT_FALSE(redAt(sidebar, beyondCircle)) << collapsed;

        sidebar.setUnreadCount(12);
        const QRectF pill = sidebar.unreadBadgeRect();
        EXPECT_GT(pill.width(), pill.height());
        // A count of 12 widens the badge into a pill, so that same point outside the circle is now
        // red.
        EXPECT_TRUE(redAt(sidebar, beyondCircle)) << collapsed;
    }
}

TEST_F(AppShellTest, MessagesBadgeFollowsTheShopsUnreadCount)
{
    const ChatService chat(QStringLiteral("s1"));
    // Twelve messages sent with true, which the shop's unread count includes.
    for (int i = 0; i < 12; ++i)
        run(chat.sendMessage(true, QStringLiteral("الإدارة"), QStringLiteral("هلا")));
    // Sent with false, so it is left out of the count.
    run(chat.sendMessage(false, QStringLiteral("علي"), QStringLiteral("أهلين"))); // his own
    AppShell shell(shopUser(AppRole::manager), shop());
    // The count starts at 0 and changes only after the shell has read the chat.
    EXPECT_EQ(shell.sidebar()->unreadCount(), 0); // until the first count arrives
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.sidebar()->unreadCount() == 12; }, 5000));
    // The drawer's sidebar shows the same count.
    EXPECT_EQ(shell.drawer()->sidebar()->unreadCount(), 12);
    run(chat.markReadByStore());
    // Marking the messages read from the store side brings the count back to 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.sidebar()->unreadCount() == 0; }, 5000));
}

TEST_F(AppShellTest, TopBarInitial)
{
    // The initial is the name's first letter, and an empty name gives a placeholder mark.
    EXPECT_EQ(TopBar::initialOf(QStringLiteral("علي")), QStringLiteral("ع"));
    EXPECT_EQ(TopBar::initialOf(QString()), QStringLiteral("؟"));
}

} // namespace
} // namespace zelvanor::testing

namespace zelvanor::testing {
namespace {

// The glow moves, one new picture a step and never faster; a hidden shell draws none.
TEST_F(AppShellTest, TheGlowMovesAStepASecondAndRestsWhileHidden)
{
    // Probe screens stand in for the real sections here.
    AppShell shell(shopUser(AppRole::manager), shop(), nullptr, probes());
    shell.resize(1000, 700);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    BackgroundGlow *glow = shell.glow();
    // The first frame draws the first picture; the steps follow. Measured once pre-building has
    // ended (the history is the last section in key order) and the built screens have settled.
    QStringList built;
    QObject::connect(&shell, &AppShell::sectionBuilt, [&](const QString &key) { built << key; });
    // The first frame's picture must appear before pre-building is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return glow->picturesDrawn() >= 1; }, 5000));
    // Sales history is the last key, so its build marks the end of pre-building; the 1500 ms wait
    // that follows lets the screens settle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return built.contains(SectionKey::salesHistory); }, 20000));
    QTest::qWait(1500);
    // From one step's picture to the next: at least a step interval, less the 5 % a coarse timer
    // may fire early.
    const int settled = glow->picturesDrawn();
    // Waits for a fresh picture, so the clock starts on a step boundary.
    ASSERT_TRUE(QTest::qWaitFor([&] { return glow->picturesDrawn() > settled; }, 5000));
    QElapsedTimer clock;
    clock.start();
    const int first = glow->picturesDrawn();
    const qreal startPhase = glow->phase();
    ASSERT_TRUE(QTest::qWaitFor([&] { return glow->picturesDrawn() > first; }, 5000));
    // The bound is 95 % of kStepMs, less a further 50 ms.
    EXPECT_GE(clock.elapsed(), BackgroundGlow::kStepMs * 95 / 100 - 50);
    // Each new picture must come from a new phase, not repeat the last one.
    EXPECT_NE(glow->phase(), startPhase) << "the glow stands still";

    shell.hide();
    const int hidden = glow->picturesDrawn();
    // Two steps plus 300 ms: a running glow would have drawn at least twice in that time.
    QTest::qWait(2 * BackgroundGlow::kStepMs + 300);
    EXPECT_EQ(glow->picturesDrawn(), hidden);
    const qreal restPhase = glow->phase();
    QTest::qWait(200);
    // The phase also stays put while hidden, so it does not advance with the clock.
    EXPECT_EQ(glow->phase(), restPhase) << "time runs on while hidden";
}

} // namespace
} // namespace zelvanor::testing
