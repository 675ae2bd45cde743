/*
 * Saves pictures of the admin console, its messages page, a shop's chat dialog and the publish
 * dialog into ZELVANOR_SHOTS_DIR, and skips when that variable is unset. It seeds five shops with
 * staggered message counts, then walks the pages with real clicks, saving a PNG of the window
 * after each step. Its checks are only that every save succeeds and that the dialogs it needs
 * appear.
 */
#include "app/screens/admin/admin_chat_dialog.h"
#include "app/screens/admin/admin_messages_screen.h"
#include "app/screens/admin/publish_update_dialog.h"
#include "app/screens/admin/store_threads_model.h"
#include "app/services/chat_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/chat_thread_view.h"
#include "tests/app/screens/admin/admin_console_fixture.h"

#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

using namespace zelvanor;
using namespace zelvanor::testing;

// Pictures of the console's messages page, a shop's chat dialog and the publish dialog for a
// person to look at; only with ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(AdminConsoleTest, MessagesScreenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    QDir().mkpath(dir);
    AppTheme::applyTo(*qApp, AppPalette::dark());
    openConsole();
    // The 700 ms wait lets animations and live lists settle before the grab, and a failed ASSERT
    // inside this lambda only returns from the lambda, not from the test.
    auto shot = [&](const char *name) {
        QTest::qWait(700);
        ASSERT_TRUE(m_window->grab().save(dir + "/" + name + ".png"));
    };
    const QStringList names = {"محل النور للمواد الغذائية", "أسواق الرافدين", "Tech Store",
                               "مكتبة بغداد", "صيدلية الشفاء"};
    for (int s = 0; s < names.size(); ++s) {
        Store store;
        store.id = QStringLiteral("shop%1").arg(s);
        store.storeName = names[s];
        docdb::Map data = store.toDoc(m_adminId);
        // The creation second grows with s, so each later shop is newer than the one before.
        data.insert("createdAt", docdb::Timestamp{1700000000 + s, 0});
        setDoc("stores/" + store.id, data);
        // Shop s gets (s × 5) mod 13 messages from its owner, which is 0, 5, 10, 2 and 7 for s = 0
        // to 4, so the rows show different counts and one row has none.
        for (int m = 0; m < (s * 5) % 13; ++m)
            run(ChatService(store.id).sendMessage(false, "صاحب المحل",
                                                  QStringLiteral("رسالة %1").arg(m + 1)));
    }
    run(ChatService("shop1").sendMessage(true, "المدير", "أهلاً، شلون نكدر نساعدك؟"));
    shot("admin_console_actions");

    QTest::mouseClick(m_screen->messagesButton(), Qt::LeftButton);
    AdminMessagesScreen *page = m_screen->messagesPage();
    // Shop3 has two messages, so a positive count there means the page's counts have arrived
    // before the picture is taken.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return page->model().state().unreadCount("shop3") > 0; }, 5000));
    shot("admin_messages");

    page->openThread(page->model().state().rowOf("shop1"));
    auto *dialog = m_window->findChild<AdminChatDialog *>();
    ASSERT_NE(dialog, nullptr);
    shot("admin_chat_dialog");
    closeDialog(dialog->thread());
    QTest::mouseClick(page->backButton(), Qt::LeftButton);

    QTest::mouseClick(m_screen->publishButton(), Qt::LeftButton);
    shot("publish_dialog");
    auto *publish = topDialog<PublishUpdateDialog>();
    ASSERT_NE(publish, nullptr);
    // A blank version followed by the primary button leaves the dialog showing its required-field
    // error for the last picture.
    publish->versionField()->setText("  ");
    QTest::mouseClick(publish->actions()->primaryButton(), Qt::LeftButton);
    shot("publish_dialog_required");
}
