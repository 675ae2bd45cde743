/*
 * Tests ChatThreadViewState, the widget-free logic behind the chat view. It covers sender lines,
 * which messages count as this side's own, and the send cycle: trimming, one send at a time, and
 * restoring text with an error on failure. It also covers which area shows (loading, empty, list
 * or error) as full lists, newest-only lists and stream errors arrive.
 */
#include "app/widgets/chat_thread_view_state.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

ChatMessage message(bool fromAdmin, const QString &senderName)
{
    ChatMessage m;
    m.text = QStringLiteral("نص");
    m.fromAdmin = fromAdmin;
    m.senderName = senderName;
    return m;
}

struct SenderCase
{
    bool fromAdmin;
    const char *senderName;
    const char *line;
};

} // namespace

TEST(ChatThreadViewStateTest, SenderLineIsTheDeveloperForEveryAdminMessageAndTheOwnerForNoName)
{
    // Admin messages always get the developer line, whatever name is stored. Shop messages fall
    // back to the owner line only when the name is empty; a single space is shown untrimmed.
    const SenderCase cases[] = {
        {true, "علي المدير", "مطور البرنامج"},
        {true, "", "مطور البرنامج"},
        {false, "", "صاحب المحل"},
        {false, "سارة", "سارة"},
        {false, " ", " "}, // a stored name is shown as stored
    };
    for (const SenderCase &c : cases)
        EXPECT_EQ(
            ChatThreadViewState::senderLine(message(c.fromAdmin, QString::fromUtf8(c.senderName))),
            QString::fromUtf8(c.line))
            << c.senderName;
}

TEST(ChatThreadViewStateTest, OwnMessagesAreThoseOfTheViewsSide)
{
    // isOwn compares a message's fromAdmin flag with the side the state was built for.
    const ChatThreadViewState shop(false), admin(true);
    EXPECT_TRUE(shop.isOwn(message(false, "")));
    EXPECT_FALSE(shop.isOwn(message(true, "")));
    EXPECT_TRUE(admin.isOwn(message(true, "")));
    EXPECT_FALSE(admin.isOwn(message(false, "")));
}

TEST(ChatThreadViewStateTest, BlankTextsAreNotSentAndOneSendRunsAtATime)
{
    ChatThreadViewState state(false);
    // Whitespace-only text gives no text to send and does not start sending.
    for (const char *blank : {"", "   ", "\t \n"})
        EXPECT_FALSE(state.startSend(QString::fromUtf8(blank))) << blank;
    EXPECT_FALSE(state.isSending());

    // Both ends are trimmed, and the trimmed text is what goes out.
    EXPECT_EQ(state.startSend(QStringLiteral("  مرحبا بكم  ")), QStringLiteral("مرحبا بكم"));
    EXPECT_TRUE(state.isSending());
    // A send already running makes startSend refuse, and the view leaves the text in the field.
    EXPECT_FALSE(state.startSend(QStringLiteral("ثانية"))); // the field keeps it
    state.sendSucceeded();
    EXPECT_FALSE(state.isSending());
    EXPECT_EQ(state.startSend(QStringLiteral("ثانية")), QStringLiteral("ثانية"));
}

TEST(ChatThreadViewStateTest, AFailedSendGivesTheTextBackAheadOfWhatWasTypedSince)
{
    struct Case
    {
        const char *fieldNow;
        const char *field;
    } const cases[] = {
        {"", "مرحبا"},
        {"  ", "مرحبا"},
        {"كيف الحال", "مرحبا كيف الحال"},
    };
    // sendFailed returns the new field text. It puts the failed text first and joins anything
    // typed since with a space, for example "مرحبا" plus "كيف الحال". Blank input typed since is
    // dropped.
    for (const Case &c : cases) {
        ChatThreadViewState state(true);
        ASSERT_TRUE(state.startSend(QStringLiteral("مرحبا")));
        EXPECT_EQ(state.sendFailed(QStringLiteral("مرحبا"), QString::fromUtf8(c.fieldNow),
                                   QStringLiteral("refused")),
                  QString::fromUtf8(c.field));
        EXPECT_FALSE(state.isSending());
        EXPECT_TRUE(state.sendError().contains(QStringLiteral("ما انرسلت الرسالة")));
        EXPECT_TRUE(state.sendError().contains(QStringLiteral("refused")));
        // The next send clears the message.
        ASSERT_TRUE(state.startSend(QStringLiteral("مرة ثانية")));
        EXPECT_TRUE(state.sendError().isEmpty());
    }
}

TEST(ChatThreadViewStateTest, AreaGoesFromLoadingToTheListAndAnErrorUntilTheNextList)
{
    ChatThreadViewState state(false);
    EXPECT_EQ(state.area(), ChatThreadViewState::Area::loading);
    state.setMessages({});
    EXPECT_EQ(state.area(), ChatThreadViewState::Area::empty);
    state.setMessages({message(true, "")});
    EXPECT_EQ(state.area(), ChatThreadViewState::Area::list);
    // A stream error clears the list, so stale messages never sit under the error.
    state.setStreamError(QStringLiteral("permission denied"));
    EXPECT_EQ(state.area(), ChatThreadViewState::Area::error);
    EXPECT_TRUE(state.messages().isEmpty());
    EXPECT_EQ(state.streamErrorText(),
              QStringLiteral("تعذر تحميل الرسائل — تأكد إن صلاحيات Firestore منشورة\n"
                             "(permission denied)"));
    // The next full list leaves the error state.
    state.setMessages({message(true, ""), message(false, "")});
    EXPECT_EQ(state.area(), ChatThreadViewState::Area::list);
    EXPECT_EQ(state.messages().size(), 2);
}

// The thread's end, read apart, shows until the stream's first list and never over it.
TEST(ChatThreadViewState, TheNewestShowOnlyUntilTheStreamsFirstList)
{
    auto messages = [](std::initializer_list<const char *> texts) {
        QList<ChatMessage> list;
        for (const char *text : texts) {
            ChatMessage message;
            message.text = QString::fromUtf8(text);
            list.append(message);
        }
        return list;
    };
    ChatThreadViewState before(false);
    // An empty newest-only read cannot prove the thread is empty, so it returns false and loading
    // stays.
    EXPECT_FALSE(before.setNewest({}));
    EXPECT_EQ(before.area(), ChatThreadViewState::Area::loading); // nothing says it is empty
    EXPECT_TRUE(before.setNewest(messages({"b", "c"})));
    EXPECT_EQ(before.area(), ChatThreadViewState::Area::list);
    // The stream's full list replaces the newest-only rows.
    before.setMessages(messages({"a", "b", "c"}));
    EXPECT_EQ(before.messages().size(), 3);

    ChatThreadViewState after(false);
    after.setMessages(messages({"a", "b", "c", "d"}));
    // Once a full list is in, newest-only reads are ignored so they never shrink it.
    EXPECT_FALSE(after.setNewest(messages({"c"})));
    EXPECT_EQ(after.messages().size(), 4);

    ChatThreadViewState failed(false);
    failed.setStreamError(QStringLiteral("no"));
    // After a stream error a newest-only read does not hide the error.
    EXPECT_FALSE(failed.setNewest(messages({"c"})));
    EXPECT_EQ(failed.area(), ChatThreadViewState::Area::error);
}
