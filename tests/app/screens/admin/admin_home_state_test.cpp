/*
 * Unit tests for AdminHomeState that use no widgets. The fixture loads three shops through
 * setStores. Each test then drives setSearchText and reads visibleStores and totalAccounts,
 * comparing the rows by their ids in order. The cases pin the search down as a plain substring
 * match over id, shop name, owner, phone and user name. That match is sensitive to letter case and
 * spaces, while the account figure ignores the search.
 */
#include "app/screens/admin/admin_home_state.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// Converts each field from UTF-8, so the Arabic literals in the cases compare equal to what the
// state holds.
Store shop(const char *id, const char *name, const char *owner, const char *phone,
           const char *username)
{
    Store s;
    s.id = QString::fromUtf8(id);
    s.storeName = QString::fromUtf8(name);
    s.ownerName = QString::fromUtf8(owner);
    s.ownerPhone = QString::fromUtf8(phone);
    s.managerUsername = QString::fromUtf8(username);
    return s;
}

// Keeps the list's order, so each comparison checks the order of the rows as well as which rows
// are present.
QStringList idsOf(const QList<Store> &stores)
{
    QStringList ids;
    for (const Store &s : stores)
        ids.append(s.id);
    return ids;
}

class AdminHomeStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Among these shops, only "Market" (id-2) and "Ali Hasan" (xyz) hold a lowercase a, which
        // the order test relies on.
        state.setStores({shop("id-1", "محل النور", "علي", "0770 123", "Noor"),
                         shop("id-2", "Market", "سارة", "+964 780", "sara"),
                         shop("xyz", "أسواق", "Ali Hasan", "0750", "")});
    }
    AdminHomeState state;
};

} // namespace

TEST(AdminHomeStateEmpty, NoListYetMeansNoRowsAndNoAccounts)
{
    AdminHomeState state;
    EXPECT_FALSE(state.hasStores());
    EXPECT_TRUE(state.visibleStores().isEmpty());
    EXPECT_EQ(state.totalAccounts(), 0);
    // An empty list still counts as loaded, so hasStores turns true while there are no rows,
    // keeping "no list yet" apart from "no shops".
    state.setStores({});
    EXPECT_TRUE(state.hasStores());
    EXPECT_TRUE(state.visibleStores().isEmpty());
}

TEST_F(AdminHomeStateTest, SearchMatchesEveryFieldExactlyAsTyped)
{
    const struct
    {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"", {"id-1", "id-2", "xyz"}},   // the empty text is in every shop
        {"النور", {"id-1"}},              // shop name
        {"سارة", {"id-2"}},               // owner name
        {"0770 1", {"id-1"}},             // phone with its inner space
        {"0770", {"id-1"}},
        {"07701", {}},                    // the space is not ignored
        {"+964", {"id-2"}},
        {"sara", {"id-2"}},               // user name
        {"Sara", {}},                     // letter case counts
        {"noor", {}},
        {"id-", {"id-1", "id-2"}},        // the shop's id
        {"xyz", {"xyz"}},
        {" Noor", {}},                    // no trimming
        {"Ali H", {"xyz"}},
        {"لا يوجد", {}},
    };
    for (const auto &c : cases) {
        state.setSearchText(QString::fromUtf8(c.text));
        EXPECT_EQ(idsOf(state.visibleStores()), c.expected) << c.text;
        // The figure counts the whole list whatever the search.
        EXPECT_EQ(state.totalAccounts(), 3) << c.text;
    }
}

TEST_F(AdminHomeStateTest, FilteredRowsKeepTheLiveListsOrder)
{
    state.setSearchText(QStringLiteral("a"));
    // With "a", id-1 has no lowercase a in any field, id-2 matches through "Market" and xyz
    // through "Hasan", so those two stay in the list's order.
    EXPECT_EQ(idsOf(state.visibleStores()), (QStringList{"id-2", "xyz"}));
    // A new shop at the top of the list comes first.
    state.setStores({shop("new", "a shop", "x", "1", "y"), shop("id-2", "Market", "", "", "sara")});
    EXPECT_EQ(idsOf(state.visibleStores()), (QStringList{"new", "id-2"}));
    EXPECT_EQ(state.totalAccounts(), 2);
}

TEST(AdminHomeStateRows, EntranceDelayStepsBy40UpToTheNinthRow)
{
    // Row i waits 40 × i ms until i reaches 8 and stays at 320 from there, so i = 3 gives 120, i =
    // 9 gives 320 and i = 500 gives 320.
    const int expected[] = {0, 40, 80, 120, 160, 200, 240, 280, 320, 320, 320};
    for (int i = 0; i < int(std::size(expected)); ++i)
        EXPECT_EQ(AdminHomeState::rowEntranceDelayMs(i), expected[i]) << i;
    EXPECT_EQ(AdminHomeState::rowEntranceDelayMs(500), 320);
}
