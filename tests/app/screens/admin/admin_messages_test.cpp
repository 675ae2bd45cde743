/*
 * Widget tests for the admin messages page, built on the console fixture. Shops are written
 * straight to the database through putShop, messages are sent with ChatService, and the page is
 * opened from the console's header button. Tests read each shop's unread count from the model's
 * state and tap rows at their visual rectangles to open AdminChatDialog. They also sample the
 * painted pill colour from a grab of the list's viewport. One test runs a manager's AppShell
 * alongside the console to see the administrator's reply raise that shop's sidebar count.
 */
#include "app/screens/admin/admin_chat_dialog.h"
#include "app/screens/admin/admin_messages_screen.h"
#include "app/screens/admin/store_thread_row_delegate.h"
#include "app/screens/admin/store_threads_model.h"
#include "app/screens/shell/app_shell.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/sidebar.h"
#include "app/services/chat_service.h"
#include "app/theme/app_palette.h"
#include "app/widgets/chat_thread_view.h"
#include "tests/app/screens/admin/admin_console_fixture.h"

#include <QLabel>
#include <QListView>
#include <QToolButton>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

class AdminMessagesTest : public AdminConsoleTest
{
protected:
    void TearDown() override
    {
        // Objects queued with deleteLater are destroyed here, before the base fixture tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AdminConsoleTest::TearDown();
    }

    QString putShop(const QString &id, const QString &name, qint64 second)
    {
        Store store;
        store.id = id;
        store.storeName = name;
        docdb::Map data = store.toDoc(m_adminId);
        // The creation second sets the order, and the shop with the larger second is newer and
        // comes first in the live list.
        data.insert("createdAt", docdb::Timestamp{1700000000 + second, 0});
        setDoc("stores/" + id, data);
        return id;
    }

    AdminMessagesScreen *openPage()
    {
        QTest::mouseClick(m_screen->messagesButton(), Qt::LeftButton);
        AdminMessagesScreen *page = m_screen->messagesPage();
        EXPECT_TRUE(page && page->isVisible());
        return page;
    }

    // Reads the count from the model's state rather than from the painted row.
    static int countOf(AdminMessagesScreen *page, const QString &storeId)
    {
        return page->model().state().unreadCount(storeId);
    }

    // The tap the administrator makes on a shop's row.
    AdminChatDialog *tapRow(AdminMessagesScreen *page, const QString &storeId)
    {
        const int row = page->model().state().rowOf(storeId);
        // Clicks the centre of the row's visual rectangle on the viewport, so the list's own click
        // handling opens the dialog rather than a direct openThread call.
        const QRect rect = page->list()->visualRect(page->model().index(row, 0));
        QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, rect.center());
        return m_window->findChild<AdminChatDialog *>();
    }

    static QColor pillColour(AdminMessagesScreen *page, const QString &storeId, int count)
    {
        // The static_cast relies on the list's delegate being a StoreThreadRowDelegate.
        auto *delegate = static_cast<StoreThreadRowDelegate *>(page->list()->itemDelegate());
        const int row = page->model().state().rowOf(storeId);
        const QRect card =
            StoreThreadRowDelegate::cardRect(page->list()->visualRect(page->model().index(row, 0)));
        const QRect pill = delegate->pillRect(card, count);
        const QImage picture = page->list()->viewport()->grab().toImage();
        // Samples 3 px in from the pill's left edge at its vertical middle and scales by the
        // device pixel ratio, because the grabbed image is in device pixels while the rectangles
        // are logical.
        const QPoint at(pill.left() + 3, pill.center().y());
        return picture.pixelColor(at * picture.devicePixelRatio());
    }
};

} // namespace

TEST_F(AdminMessagesTest, WithNoShopsThePageSaysSoAndBackReturnsToTheConsole)
{
    AdminMessagesScreen *page = openPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->shownPage() == page->emptyLine(); }, 5000));
    EXPECT_EQ(page->emptyLine()->text(), "ماكو محلات بعد");
    EXPECT_EQ(m_screen->messagesButton()->toolTip(), "الرسائل");
    EXPECT_EQ(m_screen->publishButton()->toolTip(), "نشر تحديث جديد");

    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(m_screen->messagesPage(), nullptr);
    EXPECT_TRUE(m_screen->searchField()->isVisible());
}

TEST_F(AdminMessagesTest, EachRowCountsItsShopsUnreadMessagesAndOpeningTheThreadClearsIt)
{
    const QString noor = putShop("noor", "محل النور", 1);
    const QString quiet = putShop("quiet", "محل هادئ", 2);
    ChatService shop(noor);
    for (const char *text : {"واحد", "اثنين", "ثلاثة"})
        run(shop.sendMessage(false, "صاحب النور", text));
    // The message is flagged as from the administrator, so the count the test waits for below is
    // 3, not 4.
    run(shop.sendMessage(true, "المدير", "رد قديم")); // the administrator's own never count

    AdminMessagesScreen *page = openPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return countOf(page, noor) == 3; }, 5000));
    EXPECT_EQ(countOf(page, quiet), 0);
    // Newest shop first, as the live list of shops gives them.
    EXPECT_EQ(page->model().storeAt(0).id, quiet);
    EXPECT_EQ(page->model().index(1, 0).data(StoreThreadsModel::unreadCountRole).toInt(), 3);
    // Gives the list a moment to paint before its viewport is grabbed for the pill colour.
    QTest::qWait(50);
    EXPECT_EQ(pillColour(page, noor, 3), AppPalette::dark().danger);

    AdminChatDialog *dialog = tapRow(page, noor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->store().id, noor);
    EXPECT_EQ(dialog->cardGeometry().size(), QSize(460, 600));
    // Opening the thread marks the shop's messages read, so its count falls to 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countOf(page, noor) == 0; }, 5000));

    // Closed, a new message from the shop shows the pill again.
    QPointer<AdminChatDialog> open(dialog);
    closeDialog(dialog->thread());
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 5000));
    run(shop.sendMessage(false, "صاحب النور", "أربعة"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return countOf(page, noor) == 1; }, 5000));
}

TEST_F(AdminMessagesTest, TheAdministratorsReplyRaisesTheShopsSidebarCount)
{
    const QString noor = putShop("noor", "محل النور", 1);
    AppUser manager;
    // The manager's id and storeId are both the shop's id, so the shell follows the same thread
    // the administrator opens.
    manager.id = noor;
    manager.role = AppRole::manager;
    manager.storeId = noor;
    manager.fullName = "صاحب النور";
    Store store;
    store.id = noor;
    store.storeName = "محل النور";
    AppShell shell(manager, store);
    shell.resize(1100, 700);
    shell.show();
    // Waiting for the shell's messages section means it is listening before the administrator
    // replies.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.screenFor(SectionKey::messages); }, 10000));

    AdminMessagesScreen *page = openPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->model().rowCount() == 1; }, 5000));
    AdminChatDialog *dialog = tapRow(page, noor);
    ASSERT_NE(dialog, nullptr);
    QLineEdit *field = dialog->thread()->field();
    field->setFocus();
    type(field, "أهلاً، وصل طلبك");
    QTest::keyClick(field, Qt::Key_Return);
    // The reply, sent with Return in the administrator's dialog, shows on the manager's sidebar as
    // one unread message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.sidebar()->unreadCount() == 1; }, 5000));
    const QList<docdb::DocumentSnapshot> thread =
        waitForTask(m_backend->db().collection("stores/noor/messages").get()).documents;
    ASSERT_EQ(thread.size(), 1);
    EXPECT_EQ(thread[0].data["senderName"].stringValue(), "المدير");
    EXPECT_TRUE(thread[0].data["fromAdmin"].booleanValue());
}
