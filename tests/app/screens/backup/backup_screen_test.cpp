/*
 * Drives the BackupScreen widget for shop s1 through its run button, history view, error label and
 * support button. A click disables the button, swaps its label and shows a spinner until the run
 * ends. Success raises a toast, and the new run appears in the history through the watched backups
 * collection. A refused write shows an error label, raises no toast and stores nothing. The
 * support button hands a WhatsApp link to the fixture's opener, which records it.
 */
#include "app/screens/backup/backup_history_view.h"
#include "app/screens/backup/backup_screen.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/progress_button.h"
#include "app/widgets/whatsapp_link.h"
#include "tests/app/screens/settings/refusing_shop_test.h"

#include <QLabel>
#include <QUrlQuery>

namespace zelvanor::testing {
namespace {

class BackupScreenTest : public RefusingShopTest
{
protected:
    // The screen is destroyed before the base fixture tears down.
    void TearDown() override
    {
        m_screen.reset();
        RefusingShopTest::TearDown();
    }
    void seedShop(int products, int customers, int invoices)
    {
        for (int i = 0; i < products; ++i)
            setDoc(QStringLiteral("stores/s1/products/p%1").arg(i), {{"name", "شاي"}});
        for (int i = 0; i < customers; ++i)
            setDoc(QStringLiteral("stores/s1/customers/c%1").arg(i), {{"name", "علي"}});
        for (int i = 0; i < invoices; ++i)
            setDoc(QStringLiteral("stores/s1/invoices/i%1").arg(i), {{"total", 1000.0}});
    }
    // Shows the screen at a fixed size and waits for it to be exposed. EXPECT is used because the
    // function returns a reference and cannot ASSERT.
    BackupScreen &open()
    {
        m_screen = std::make_unique<BackupScreen>(QStringLiteral("s1"));
        m_screen->resize(900, 700);
        m_screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_screen.get()));
        return *m_screen;
    }
    // Collects the message of every toast under the screen's top-level window.
    QStringList toasts() const
    {
        QStringList messages;
        for (AppToast *toast : m_screen->window()->findChildren<AppToast *>())
            messages << toast->message();
        return messages;
    }
    qsizetype storedRuns()
    {
        return run(db().collection("stores/s1/backups").get()).documents.size();
    }

    std::unique_ptr<BackupScreen> m_screen;
};

TEST_F(BackupScreenTest, ARunRecordsTheShopsCountsAndShowsInTheHistoryAtOnce)
{
    seedShop(3, 2, 4);
    BackupScreen &screen = open();
    BackupHistoryView *history = screen.history();
    // The empty text appears once the history has been delivered with no runs, so the test starts
    // from a known empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->showsEmptyText(); }, 5000));

    ProgressButton *button = screen.runButton();
    EXPECT_EQ(button->shownLabel(), "نسخ احتياطي الآن");
    QTest::mouseClick(button, Qt::LeftButton);
    // These checks come right after the click, before the run has finished.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->shownLabel(), "جاري الحفظ...");
    EXPECT_TRUE(button->spinnerShown());
    QTest::mouseClick(button, Qt::LeftButton); // does nothing while the run is under way
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
    EXPECT_EQ(button->shownLabel(), "نسخ احتياطي الآن");
    // Exactly one toast shows that the second click did not start another run.
    EXPECT_EQ(toasts(), QStringList{"تم أخذ نسخة احتياطية بنجاح"});
    EXPECT_FALSE(screen.runError()->isVisibleTo(&screen));

    ASSERT_TRUE(QTest::qWaitFor([&] { return history->rows().size() == 1; }, 5000));
    // The counts text uses the same format as BackupScreenState::countsText.
    EXPECT_EQ(history->rows().first().counts, "3 منتج · 2 زبون · 4 فاتورة");
    EXPECT_EQ(storedRuns(), 1);
}

TEST_F(BackupScreenTest, AFailedRunShowsWhyAndRecordsNothing)
{
    seedShop(1, 0, 0);
    BackupScreen &screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.history()->showsEmptyText(); }, 5000));
    engine().refuseWritesUnder({QStringLiteral("stores/s1/backups")});
    // click() fires the button directly, without simulating the mouse.
    screen.runButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.runButton()->isEnabled(); }, 5000));
    EXPECT_TRUE(screen.runError()->isVisibleTo(&screen));
    EXPECT_EQ(screen.runError()->text(),
              "تعذر أخذ النسخة الاحتياطية — تأكد من الإنترنت وحاول مرة ثانية");
    // A failed run raises no toast; only the error label reports it.
    EXPECT_TRUE(toasts().isEmpty());
    // A short wait gives any late history update time to arrive before checking that the list is
    // still empty.
    QTest::qWait(100);
    EXPECT_TRUE(screen.history()->showsEmptyText());
    EXPECT_EQ(storedRuns(), 0);

    // Tried again, it records and the reason goes.
    engine().refuseWritesUnder({});
    screen.runButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.history()->rows().size() == 1; }, 5000));
    EXPECT_FALSE(screen.runError()->isVisibleTo(&screen));
    EXPECT_EQ(toasts(), QStringList{"تم أخذ نسخة احتياطية بنجاح"});
}

TEST_F(BackupScreenTest, RunsFromElsewhereShowNewestFirst)
{
    BackupScreen &screen = open();
    // Builds a server timestamp for 15:07 on the given day of August 2026.
    const auto at = [](int day) {
        return docdb::Timestamp::fromDateTime(QDateTime(QDate(2026, 8, day), QTime(15, 7)));
    };
    // Backups are written straight to the database, as if another device had run them.
    setDoc("stores/s1/backups/b1", {{"productsCount", 1500},
                                    {"customersCount", 3},
                                    {"invoicesCount", 12000},
                                    {"createdAt", at(8)}});
    setDoc("stores/s1/backups/b2", {{"productsCount", 1501},
                                    {"customersCount", 3},
                                    {"invoicesCount", 12001},
                                    {"createdAt", at(9)}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.history()->rows().size() == 2; }, 5000));
    const auto rows = screen.history()->rows();
    // b2, dated the 9th, comes first because the newest run is shown first.
    EXPECT_EQ(rows[0].date, "2026-08-09 — 03:07 م");
    EXPECT_EQ(rows[0].counts, "1501 منتج · 3 زبون · 12001 فاتورة");
    EXPECT_EQ(rows[1].date, "2026-08-08 — 03:07 م");
}

TEST_F(BackupScreenTest, TheSupportButtonOpensWhatsappWithTheSupportNumber)
{
    BackupScreen &screen = open();
    screen.supportButton()->click();
    // The fixture's opener records each URL it is asked to open, so the link can be checked
    // without launching anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener->opened.isEmpty(); }, 5000));
    const QUrl link = opener->opened.first();
    EXPECT_EQ(link.scheme(), "whatsapp");
    // The phone parameter carries only the digits of the support number.
    EXPECT_EQ(QUrlQuery(link).queryItemValue("phone"), whatsappDigits(supportWhatsappNumber()));
    // The greeting is compared fully decoded, so percent-encoding in the link does not matter.
    EXPECT_EQ(QUrlQuery(link).queryItemValue("text", QUrl::FullyDecoded),
              "هلا، عندي استفسار بخصوص تطبيق زلفانور.");
}

} // namespace
} // namespace zelvanor::testing
