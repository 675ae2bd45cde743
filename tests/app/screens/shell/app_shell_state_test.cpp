/*
 * Checks the shell's plain state without any widgets: the width at which the layout switches, the
 * starting section and collapse flag, which navigations return a focus request, and the order and
 * timing of background pre-building. The pre-build tests call nextToPrewarm and markBuilt by hand,
 * standing in for the shell's own timer. The last test checks when a focus holder emits its change
 * signal.
 */
#include "app/screens/shell/app_shell_state.h"
#include "app/screens/shell/focus_request.h"
#include "app/screens/shell/section_key.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

// 699 is the last compact width and 700 the first wide one, so the switch happens exactly at 700.
TEST(AppShellState, LayoutCrossesAt700)
{
    EXPECT_EQ(shellLayoutFor(320), ShellLayout::compact);
    EXPECT_EQ(shellLayoutFor(699), ShellLayout::compact);
    EXPECT_EQ(shellLayoutFor(700), ShellLayout::wide);
    EXPECT_EQ(shellLayoutFor(1280), ShellLayout::wide);
}

TEST(AppShellState, StartsOnTheDashboardExpanded)
{
    AppShellState state;
    EXPECT_EQ(state.current(), SectionKey::dashboard);
    EXPECT_FALSE(state.collapsed());
    state.toggleCollapsed();
    EXPECT_TRUE(state.collapsed());
}

TEST(AppShellState, FocusIdGoesOnlyToInventoryOrDebts)
{
    AppShellState state;
    // A focus request comes back only for inventory or debts with an id, and its inventory flag
    // tells the two apart.
    const auto toInventory = state.navigateTo(SectionKey::inventory, QStringLiteral("p1"));
    ASSERT_TRUE(toInventory);
    EXPECT_TRUE(toInventory->inventory);
    EXPECT_EQ(toInventory->id, QStringLiteral("p1"));

    const auto toDebts = state.navigateTo(SectionKey::debts, QStringLiteral("c1"));
    ASSERT_TRUE(toDebts);
    EXPECT_FALSE(toDebts->inventory);
    EXPECT_EQ(toDebts->id, QStringLiteral("c1"));

    // The current section still changes when no request is returned, as the next check shows. This
    // holds both for an id sent with the dashboard and for inventory sent without one.
    EXPECT_FALSE(state.navigateTo(SectionKey::dashboard, QStringLiteral("p1")));
    EXPECT_EQ(state.current(), SectionKey::dashboard);
    EXPECT_FALSE(state.navigateTo(SectionKey::inventory));
    EXPECT_EQ(state.current(), SectionKey::inventory);
}

TEST(AppShellState, PrewarmWalksKeyOrderAndSkipsWhatIsBuilt)
{
    AppShellState state;
    state.markBuilt(SectionKey::dashboard);
    state.markBuilt(SectionKey::reports); // opened by the user before its turn
    QList<QString> built;
    int steps = 0;
    int messagesStep = -1;
    // nextToPrewarm gives the first unbuilt key in key order, so the two sections marked
    // beforehand are skipped. Counting from zero, messages comes at step 6, after sales,
    // inventory, debts, employees, expenses and backup.
    while (const auto next = state.nextToPrewarm()) {
        if (*next == SectionKey::messages)
            messagesStep = steps;
        state.markBuilt(*next);
        built.append(*next);
        ++steps;
    }
    const QList<QString> expected{SectionKey::sales,    SectionKey::inventory, SectionKey::debts,
                                  SectionKey::employees, SectionKey::expenses, SectionKey::backup,
                                  SectionKey::messages, SectionKey::settings,
                                  SectionKey::salesHistory};
    EXPECT_EQ(built, expected);
    EXPECT_EQ(messagesStep, 6);
    // The two sections marked by hand plus the nine walked make 11.
    EXPECT_EQ(state.builtOrder().size(), 11);
}

TEST(AppShellState, PrewarmReachesMessagesAbout2450MsAfterTheFirstFrame)
{
    // The first step runs right after the first frame, each later one 350 ms after the last.
    AppShellState state;
    state.markBuilt(SectionKey::dashboard);
    std::chrono::milliseconds at{0};
    std::chrono::milliseconds messagesAt{-1};
    // first turns false after the first pass, so the first step stays at 0 and each later step
    // adds one interval.
    for (bool first = true; const auto next = state.nextToPrewarm(); first = false) {
        if (!first)
            at += kPrewarmInterval;
        if (*next == SectionKey::messages)
            messagesAt = at;
        state.markBuilt(*next);
    }
    // Here reports is not marked built, so it takes a step before messages, which moves to step 7:
    // 7 × 350 = 2450 ms. The tenth and last step lands at 9 × 350 = 3150 ms.
    EXPECT_EQ(messagesAt, std::chrono::milliseconds(2450));
    EXPECT_EQ(at, std::chrono::milliseconds(3150)); // sales_history, the last
}

TEST(FocusRequest, NotifiesOnlyOnRealChanges)
{
    FocusRequest holder;
    QSignalSpy spy(&holder, &FocusRequest::changed);
    holder.setValue(QStringLiteral("p1"));
    holder.setValue(QStringLiteral("p1"));
    // The second setValue with the same p1 emits nothing, so only one signal is counted.
    EXPECT_EQ(spy.count(), 1);
    holder.clear();
    holder.clear();
    // Only the first of the two clears emits.
    EXPECT_EQ(spy.count(), 2);
    holder.setValue(QStringLiteral("p1")); // the same record again, after a reset
    // After the reset, p1 differs from the empty holder again, so it emits.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(holder.value(), std::optional<QString>(QStringLiteral("p1")));
}

} // namespace
} // namespace zelvanor
