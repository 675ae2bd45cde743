/*
 * Saves PNG pictures of the messages section, first empty and then with a long thread, in the dark
 * theme and right-to-left layout, for a person to inspect. The test is skipped when
 * `ZELVANOR_SHOTS_DIR` is unset. Each shot builds a fresh window around a new `MessagesScreen`,
 * waits for the thread to leave its loading state, then grabs the window.
 */
#include "app/screens/messages/messages_screen.h"
#include "app/theme/app_theme.h"
#include "tests/app/widgets/chat_thread_fixture.h"

#include <QDir>
#include <QListView>
#include <QVBoxLayout>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

class MessagesScreenshotsTest : public ChatThreadTest
{
};

} // namespace

// Pictures of the shop's messages section for a person to look at; only with ZELVANOR_SHOTS_DIR
// set (never inside the repository).
TEST_F(MessagesScreenshotsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    // Creates the folder and any missing parents; a failure here shows up later as a failed save.
    QDir().mkpath(dir);
    // The theme is applied to the whole application once, before both shots.
    AppTheme::applyTo(*qApp, AppPalette::dark());
    // The screen is reparented into the window by the layout, so it is destroyed with the window
    // when each call of the lambda ends.
    auto shoot = [&](const char *name) {
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        // With auto-fill on, the window paints its `Window` colour, which is set to the dark
        // background on the next lines.
        window.setAutoFillBackground(true);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, AppPalette::dark().background);
        window.setPalette(colours);
        window.resize(1280, 650);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new MessagesScreen(kStore, QStringLiteral("سارة أحمد"));
        layout->addWidget(screen);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Waits up to 5 s for the thread to leave `loading`, so the picture shows either the empty
        // state or the messages.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return screen->thread()->state().area() != ChatThreadViewState::Area::loading; },
            5000));
        // Lets queued events run for 400 ms more before the grab.
        QTest::qWait(400);
        // A failed `ASSERT` inside this lambda returns only from the lambda, so the test goes on
        // to the next shot.
        ASSERT_TRUE(window.grab().save(dir + "/" + name + ".png"));
    };
    shoot("messages_empty");

    // The texts include one long line that must wrap, and one Latin line with an emoji.
    const QStringList texts = {
        QStringLiteral("السلام عليكم، عندي مشكلة بطباعة الفاتورة"),
        QStringLiteral("وعليكم السلام، شنو المشكلة بالضبط؟"),
        QStringLiteral("من أضغط طباعة يطلع الوصل فارغ، وصار هالشي من البارحة بعد ما حدثت "
                       "البرنامج للنسخة الجديدة. جربت أعيد التشغيل وما تغير شي"),
        QStringLiteral("تمام، راح نرسلك تحديث اليوم إن شاء الله"),
        QStringLiteral("OK thanks 👍"),
    };
    // Odd i comes from the admin, named. Even i comes from the store, and every fourth (i % 4 ==
    // 0) has an empty sender name; so i = 2 is named, i = 4 is unnamed and i = 3 is the admin. Ids
    // are padded to two digits, "m00" to "m39".
    for (int i = 0; i < 40; ++i) {
        const bool fromAdmin = i % 2 == 1;
        putMessage(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), fromAdmin,
                   texts[i % texts.size()],
                   fromAdmin ? QStringLiteral("علي") : (i % 4 == 0 ? QString() : "سارة أحمد"), true,
                   true, i);
    }
    // The same window setup is reused, now with the 40 stored messages.
    shoot("messages_thread");
}
