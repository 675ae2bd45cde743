/*
 * Starts a separate helper process on the test backend's data directory and checks that a message
 * it writes reaches this process. The open thread view for shop s1 gains one row with the message
 * text and the expected sender line, and the unread-count watch reports one. The view must be past
 * loading, and the watch set up, before the peer starts, so the message can only arrive as a live
 * update.
 */
#include "app/services/chat_service.h"
#include "app/widgets/chat_list_view.h"
#include "app/widgets/chat_thread_model.h"
#include "app/widgets/chat_thread_view.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QListView>
#include <QProcess>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

class ChatTwoProcessesTest : public ShellBackendTest
{
};

} // namespace

// The shop's copy of the application shows what the administrator's copy, another process on
// the same database file, writes: through the engine's listener for other processes' commits.
TEST_F(ChatTwoProcessesTest, AMessageSentInOneProcessAppearsInTheOthersThread)
{
    ChatThreadView view(QStringLiteral("s1"), false, QStringLiteral("علي"));
    view.resize(460, 520);
    view.show();
    // Starting at -1 tells a callback that reported zero apart from no callback at all.
    int unread = -1;
    Subscription count =
        ChatService(QStringLiteral("s1")).watchUnreadCount(false, [&](int n) { unread = n; });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.state().area() != ChatThreadViewState::Area::loading; }, 5000));

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral(CHAT_PEER),
               {m_backend->dataDir(), QStringLiteral("s1"), QStringLiteral("وصلت البضاعة؟")});
    ASSERT_TRUE(peer.waitForStarted(10000));
    // qWaitFor keeps the event loop turning while the peer runs, so the view and the watch can
    // take updates during the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAllStandardOutput().trimmed(), "sent");

    QAbstractItemModel *model = view.messageList()->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 1; }, 5000));
    EXPECT_EQ(model->index(0, 0).data().toString(), "وصلت البضاعة؟");
    EXPECT_EQ(model->index(0, 0).data(ChatThreadModel::senderLineRole).toString(), "مطور البرنامج");
    EXPECT_TRUE(QTest::qWaitFor([&] { return unread == 1; }, 5000));
}
