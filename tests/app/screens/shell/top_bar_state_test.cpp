/*
 * Checks TopBarState on its own, without widgets: how it formats elapsed time, which products and
 * backups become notifications, and how opening the panel marks notifications as seen. Every
 * time-dependent call takes the current time explicitly, and passing the fixed kNow keeps the
 * results independent of the clock.
 */
#include "app/screens/shell/top_bar_state.h"

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

// The default reorder level is 3, so a quantity of 3 or less counts as low in these tests.
Product product(const QString &id, const QString &name, qint64 quantity, qint64 reorderLevel = 3)
{
    Product p;
    p.id = id;
    p.name = name;
    p.quantity = quantity;
    p.reorderLevel = reorderLevel;
    return p;
}

BackupRecord backup(const QString &id, std::optional<QDateTime> createdAt)
{
    BackupRecord record;
    record.id = id;
    record.createdAt = createdAt;
    return record;
}

const QDateTime kNow(QDate(2026, 9, 1), QTime(12, 0));

// Each row gives an age in seconds. The unit changes at 60 s, 3600 s and 86400 s, and values round
// down: 59 min 59 s still reads 59 minutes, and 10 days 5 s reads 10 days. Negative ages read as
// now.
TEST(TopBarState, FmtAgoTable)
{
    struct Case
    {
        qint64 secondsAgo;
        QString text;
    };
    const Case cases[] = {
        {-30, QStringLiteral("الآن")}, // a time in the future
        {0, QStringLiteral("الآن")},
        {59, QStringLiteral("الآن")},
        {60, QStringLiteral("قبل 1 د")},
        {59 * 60 + 59, QStringLiteral("قبل 59 د")},
        {60 * 60, QStringLiteral("قبل 1 س")},
        {23 * 3600 + 59 * 60, QStringLiteral("قبل 23 س")},
        {24 * 3600, QStringLiteral("قبل 1 يوم")},
        {10 * 24 * 3600 + 5, QStringLiteral("قبل 10 يوم")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TopBarState::fmtAgo(kNow.addSecs(-c.secondsAgo), kNow), c.text) << c.secondsAgo;
    // No time at all gives an empty string, not now.
    EXPECT_EQ(TopBarState::fmtAgo(std::nullopt, kNow), QString());
}

TEST(TopBarState, LowStockAtOrBelowTheReorderLevelThenTheLatestBackup)
{
    TopBarState state;
    // a equals its level (3 ≤ 3) so it is low, b is one above (4 > 3) so it is not, and c's
    // negative quantity is below its level of 0.
    state.setProducts({product("a", QStringLiteral("سكر"), 3, 3), product("b", "rice", 4, 3),
                       product("c", QStringLiteral("شاي"), -2, 0)});
    // Only the newer backup, b2, appears, after the low-stock rows; its age of 120 s reads as 2
    // minutes.
    state.setBackups({backup("b2", kNow.addSecs(-120)), backup("b1", kNow.addSecs(-9000))});
    const QList<TopBarNotification> expected{
        {QStringLiteral("سكر — باقي 3 بس"), "low_a", QStringLiteral("الآن"),
         QStringLiteral("مخزون ناقص"), "danger"},
        {QStringLiteral("شاي — باقي -2 بس"), "low_c", QStringLiteral("الآن"),
         QStringLiteral("مخزون ناقص"), "danger"},
        {QStringLiteral("تم الحفظ بنجاح"), "backup_b2", QStringLiteral("قبل 2 د"),
         QStringLiteral("نسخة احتياطية"), "teal"},
    };
    EXPECT_EQ(state.notifs(kNow), expected);
    // With no backups, only the two low-stock rows remain.
    state.setBackups({});
    EXPECT_EQ(state.notifs(kNow).size(), 2);
}

TEST(TopBarState, AnUnconfirmedBackupHasAnEmptyTime)
{
    TopBarState state;
    state.setBackups({backup("b1", std::nullopt)});
    ASSERT_EQ(state.notifs(kNow).size(), 1);
    EXPECT_EQ(state.notifs(kNow).first().time, QString());
}

TEST(TopBarState, OpeningThePanelMarksWhatItShowsSeen)
{
    TopBarState state;
    state.setProducts({product("a", "A", 1)});
    state.setBackups({backup("b1", kNow)});
    // One low product plus one backup.
    EXPECT_EQ(state.unseenCount(), 2);
    state.toggleNotifs();
    EXPECT_TRUE(state.panelOpen());
    EXPECT_EQ(state.unseenCount(), 0);

    // Arrivals while open show in the panel but stay unseen until it opens again.
    state.setProducts({product("a", "A", 1), product("n", "N", 0)});
    EXPECT_EQ(state.notifs(kNow).size(), 3);
    EXPECT_EQ(state.unseenCount(), 1);
    // The badge stays at zero while the panel is open, even with one notification unseen.
    EXPECT_EQ(state.badgeCount(), 0);
    state.toggleNotifs();
    EXPECT_FALSE(state.panelOpen());
    EXPECT_EQ(state.unseenCount(), 1);
    EXPECT_EQ(state.badgeCount(), 1);
    state.toggleNotifs();
    EXPECT_EQ(state.unseenCount(), 0);
    state.toggleNotifs();

    // A product low again keeps its seen id; a new backup is a new id.
    state.setProducts({product("a", "A", 9)});
    // Rising to 9 and dropping back reuses the id low_a, which was already seen, so nothing is
    // unseen.
    state.setProducts({product("a", "A", 1)});
    EXPECT_EQ(state.unseenCount(), 0);
    state.setBackups({backup("b2", kNow)});
    EXPECT_EQ(state.unseenCount(), 1);
}

} // namespace
} // namespace zelvanor
