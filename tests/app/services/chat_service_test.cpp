/*
 * Tests ChatService for the store "shop1", whose messages are documents under
 * stores/shop1/messages in the test backend. Tests either send through the service or put raw
 * documents, then subscribe with watchMessages or watchUnreadCount and wait for deliveries before
 * they check the values. The boolean argument picks the side: true for the administrator and false
 * for the shop, both when sending and when counting unread messages. The marking tests read update
 * times straight from the database, to show that marking read is one commit and writes nothing
 * when nothing is unread.
 */
#include "app/services/chat_service.h"
#include "tests/app/services/shop_backend.h"

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::testing::Deliveries;

namespace {

// The thread's collection, read directly so tests can see the raw fields the service wrote.
const QString kThread = QStringLiteral("stores/shop1/messages");

class ChatServiceTest : public zelvanor::testing::ShopBackendTest
{
protected:
    // Bound to the same store id as kThread.
    ChatService chat{QStringLiteral("shop1")};

    // Maps each message id to its last update time, so any write at all shows up, even one that
    // leaves the fields unchanged.
    QMap<QString, docdb::Timestamp> updateTimes()
    {
        QMap<QString, docdb::Timestamp> times;
        for (const auto &doc : all(kThread))
            times.insert(doc.id(), doc.updateTime);
        return times;
    }
};

} // namespace

TEST_F(ChatServiceTest, ANewThreadIsEmptyWithNothingUnread)
{
    Deliveries<QList<ChatMessage>> messages;
    Deliveries<int> forShop, forAdmin;
    Subscription a = chat.watchMessages(messages.onValue(), messages.onError());
    // false counts what the shop has not read, and true counts what the administrator has not
    // read.
    Subscription b = chat.watchUnreadCount(false, forShop.onValue(), forShop.onError());
    Subscription c = chat.watchUnreadCount(true, forAdmin.onValue(), forAdmin.onError());
    // The first delivery of each watcher describes the thread as it stands when subscribing.
    ASSERT_TRUE(messages.waitFor(1) && forShop.waitFor(1) && forAdmin.waitFor(1));
    EXPECT_TRUE(messages.values[0].isEmpty());
    EXPECT_EQ(forShop.values[0], 0);
    EXPECT_EQ(forAdmin.values[0], 0);
}

TEST_F(ChatServiceTest, SendingSetsOnlyTheSendersFlagAndKeepsTheTextAsGiven)
{
    // The surrounding spaces are part of the check: the text must not be trimmed.
    run(chat.sendMessage(true, "الإدارة", "  مرحبا  "));
    run(chat.sendMessage(false, "محل النور", "أهلاً"));
    Deliveries<QList<ChatMessage>> messages;
    Subscription sub = chat.watchMessages(messages.onValue(), messages.onError());
    ASSERT_TRUE(messages.waitFor(1));
    const QList<ChatMessage> thread = messages.values[0];
    ASSERT_EQ(thread.size(), 2);
    EXPECT_EQ(thread[0].text, "  مرحبا  "); // oldest first
    EXPECT_TRUE(thread[0].fromAdmin);
    EXPECT_EQ(thread[0].senderName, "الإدارة");
    // A sender's own side is marked read when sending, and the other side is left unread.
    EXPECT_TRUE(thread[0].readByAdmin);
    EXPECT_FALSE(thread[0].readByStore);
    EXPECT_EQ(thread[1].text, "أهلاً");
    EXPECT_FALSE(thread[1].fromAdmin);
    EXPECT_FALSE(thread[1].readByAdmin);
    EXPECT_TRUE(thread[1].readByStore);
    // createdAt must be stored as a timestamp value, which the oldest-first order relies on.
    for (const auto &doc : all(kThread))
        EXPECT_TRUE(doc.data["createdAt"].isTimestamp());
}

TEST_F(ChatServiceTest, TheShopReadsTheAdministratorsMessagesInOneBatch)
{
    for (const char *text : {"١", "٢", "٣"})
        run(chat.sendMessage(true, "الإدارة", text));
    run(chat.sendMessage(false, "محل", "رد")); // the shop's own: never unread for the shop

    Deliveries<int> forShop, forAdmin;
    Subscription a = chat.watchUnreadCount(false, forShop.onValue(), forShop.onError());
    Subscription b = chat.watchUnreadCount(true, forAdmin.onValue(), forAdmin.onError());
    ASSERT_TRUE(forShop.waitFor(1) && forAdmin.waitFor(1));
    // The shop sees the administrator's three messages as unread, and the administrator sees the
    // shop's one reply.
    EXPECT_EQ(forShop.values.last(), 3);
    EXPECT_EQ(forAdmin.values.last(), 1);

    run(chat.markReadByStore());
    // Exactly two deliveries, {3, 0}, show that every flag changed in a single commit.
    ASSERT_TRUE(forShop.waitFor(2));
    // One commit: the count falls from 3 to 0 with no step between.
    EXPECT_EQ(forShop.values, (QList<int>{3, 0}));
    for (const auto &doc : all(kThread)) {
        if (doc.data["fromAdmin"].booleanValue())
            EXPECT_TRUE(doc.data["readByStore"].booleanValue());
        else
            EXPECT_FALSE(doc.data["readByAdmin"].booleanValue()); // the other side's flag stays
    }
    // The shop marking its messages read leaves the administrator's count at 1.
    EXPECT_EQ(forAdmin.values.last(), 1);

    run(chat.markReadByAdmin());
    // This polls for up to 5000 ms until the last delivered count reaches zero, because the number
    // of deliveries on the way is not fixed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return forAdmin.values.last() == 0; }, 5000));
}

TEST_F(ChatServiceTest, MarkingReadWithNothingUnreadWritesNothing)
{
    // Marking an empty thread read must not create any document.
    run(chat.markReadByStore()); // an empty thread
    EXPECT_TRUE(all(kThread).isEmpty());

    run(chat.sendMessage(true, "الإدارة", "١"));
    run(chat.sendMessage(false, "محل", "٢"));
    run(chat.markReadByStore());
    // After the first marking nothing is unread, so the second marking must leave every update
    // time as it was.
    const auto before = updateTimes();
    run(chat.markReadByStore());
    EXPECT_EQ(updateTimes(), before);
}

TEST_F(ChatServiceTest, AMessageWithoutTheFlagCountsAsUnreadAndIsMarked)
{
    // Written by another program: no readByStore, a null readByAdmin.
    put(kThread + "/m1", {{"text", "قديم"},
                          {"fromAdmin", true},
                          {"readByAdmin", docdb::Value()},
                          {"createdAt", docdb::Timestamp{1'790'000'000, 0}}});
    Deliveries<int> forShop;
    Subscription sub = chat.watchUnreadCount(false, forShop.onValue(), forShop.onError());
    ASSERT_TRUE(forShop.waitFor(1));
    // A message with no readByStore field counts as unread for the shop.
    EXPECT_EQ(forShop.values[0], 1);
    run(chat.markReadByStore());
    ASSERT_TRUE(forShop.waitFor(2));
    EXPECT_EQ(forShop.values[1], 0);
    EXPECT_TRUE(get(kThread + "/m1").data["readByStore"].booleanValue());
    // Marking for the shop sets only readByStore, and the null readByAdmin is left null.
    EXPECT_TRUE(get(kThread + "/m1").data["readByAdmin"].isNull());
}
