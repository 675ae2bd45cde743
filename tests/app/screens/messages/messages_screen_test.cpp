/*
 * Runs GUI tests of the shop's messages section on the chat-thread fixture, which provides
 * `kThread`, `all`, `putMessage`, `type` and `pressEnter`. The first test builds the section
 * through the section factory, sends a line and checks the flags stored on the new document. The
 * second starts a whole `AppShell` and checks two things without the messages section ever being
 * opened: admin messages stored before sign-in become read by the store, and the sidebar's unread
 * count reaches zero.
 */
#include "app/screens/messages/messages_screen.h"
#include "app/screens/shell/app_shell.h"
#include "app/screens/shell/section_factory.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/sidebar.h"
#include "tests/app/widgets/chat_thread_fixture.h"

#include <QListView>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

// Adds a section context for a non-manager employee of the fixture's store.
class MessagesScreenTest : public ChatThreadTest
{
protected:
    // `storeId`, the user's store and the store's id are all `kStore`, so the section writes into
    // the thread the fixture reads back.
    static SectionContext context()
    {
        SectionContext c;
        c.storeId = kStore;
        c.user.id = QStringLiteral("u1");
        c.user.role = AppRole::employee;
        c.user.storeId = kStore;
        c.user.fullName = QStringLiteral("سارة أحمد");
        c.store.id = kStore;
        c.store.storeName = QStringLiteral("محل النور");
        c.isManager = false;
        return c;
    }
};

} // namespace

TEST_F(MessagesScreenTest, TheSectionWritesAsTheShopUnderTheUsersName)
{
    // The factory returns a plain widget; `unique_ptr` owns it, and `qobject_cast` confirms it is
    // a `MessagesScreen`.
    std::unique_ptr<QWidget> built(buildSectionScreen(SectionKey::messages, context()));
    auto *screen = qobject_cast<MessagesScreen *>(built.get());
    ASSERT_NE(screen, nullptr);
    screen->resize(900, 600);
    screen->show();
    // The window must be exposed before focus and key presses reach the field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    QLineEdit *field = screen->thread()->field();
    field->setFocus();
    type(field, "نحتاج طلبية جديدة");
    pressEnter(field);
    // Waits up to 5 s for exactly one document to arrive in the thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return all(kThread).size() == 1; }, 5000));
    const ChatMessage sent = ChatMessage::fromDoc(all(kThread).first());
    // The sender name comes from the user's full name. A store-side message starts read by the
    // store and unread by the admin.
    EXPECT_EQ(sent.senderName, "سارة أحمد");
    EXPECT_FALSE(sent.fromAdmin);
    EXPECT_TRUE(sent.readByStore);
    EXPECT_FALSE(sent.readByAdmin);
}

TEST_F(MessagesScreenTest, MessagesFromBeforeSignInAreReadOnceTheShellHasBuiltItsSections)
{
    // Two admin messages are stored before any shell exists.
    putMessage("a1", true, "تحديث جديد متوفر", "المدير");
    putMessage("a2", true, "راجعنا طلبك", "المدير", false, false, 1);
    const SectionContext c = context();
    AppShell shell(c.user, c.store);
    shell.resize(1100, 700);
    shell.show();
    // The user never opens the messages section.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.screenFor(SectionKey::messages); }, 10000));
    // Confirms the shell is still on another section, so marking as read cannot come from viewing
    // it.
    EXPECT_NE(shell.state().current(), SectionKey::messages);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Passes only when every document in the thread has `readByStore` set.
            for (const auto &doc : all(kThread))
                if (!doc.data["readByStore"].booleanValue())
                    return false;
            return true;
        },
        5000));
    // The sidebar badge must then fall to zero as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.sidebar()->unreadCount() == 0; }, 5000));
}
