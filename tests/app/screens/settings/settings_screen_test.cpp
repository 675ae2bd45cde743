/*
 * Tests SettingsScreen as widgets, along with the shell's section factory. The fixture writes the
 * shop document, then opens the screen as a manager or an employee. It drives the WhatsApp and
 * new-version dialogs through the top AppDialogFrame by clicking their buttons and typing key by
 * key. Toasts are collected from the whole window. Saves are checked by reading stores/s1 back.
 * Refused writes, held and counted reads, and opened URLs all come from RefusingShopTest.
 */
#include "app/screens/backup/backup_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/screens/shell/section_factory.h"
#include "app/screens/shell/section_key.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/progress_button.h"
#include "app/widgets/whatsapp_link.h"
#include "tests/app/screens/settings/refusing_shop_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

namespace zelvanor::testing {
namespace {

using Rows = QList<QPair<QString, QString>>;

class SettingsScreenTest : public RefusingShopTest
{
protected:
    void TearDown() override
    {
        // The screen goes first, before the base fixture resets the app services and backend it
        // was built on.
        m_screen.reset();
        RefusingShopTest::TearDown();
    }

    static Store managersShop()
    {
        Store store = shop();
        store.ownerName = QStringLiteral("حسن كريم");
        store.ownerPhone = QStringLiteral("07701112222");
        store.email = QStringLiteral("noor@example.com");
        return store;
    }
    SettingsScreen &open(AppRole role, const Store &store = managersShop())
    {
        // The shop document is written before the screen opens, so a save updates it and
        // storedWhatsapp can read it back.
        setDoc(QStringLiteral("stores/s1"), store.toDoc("admin"));
        AppUser user = shopUser(role);
        user.phone = QStringLiteral("07809998877");
        m_screen = std::make_unique<SettingsScreen>(user, store);
        m_screen->resize(900, 760);
        m_screen->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_screen.get()));
        return *m_screen;
    }
    AppDialogFrame *dialog() const { return topDialogOf(m_screen.get()); }
    template<class T> T *inDialog(const QString &name = {}) const
    {
        // Null when no dialog is open; an empty name matches a child of any name.
        return dialog() ? dialog()->findChild<T *>(name) : nullptr;
    }
    QString storedWhatsapp()
    {
        return Store::fromDoc(run(db().document(QStringLiteral("stores/s1")).get())).whatsapp;
    }
    QStringList toasts() const
    {
        QStringList messages;
        // Toasts are searched among the top window's children, not the screen's.
        for (AppToast *toast : m_screen->window()->findChildren<AppToast *>())
            messages << toast->message();
        return messages;
    }
    // Select-all plus backspace clears the old text first. Each character is then sent as a key
    // event carrying its text, so "+", spaces and digits arrive as typed input.
    static void typeText(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    bool waitForDialogToClose()
    {
        return QTest::qWaitFor([&] { return dialog() == nullptr; }, 5000);
    }
    // The primary button is the dialog's save.
    void pressSave() { inDialog<AppDialogActions>()->primaryButton()->click(); }

    std::unique_ptr<SettingsScreen> m_screen;
};

TEST_F(SettingsScreenTest, AManagersNumberSavedHereIsWhatTheShopHolds)
{
    SettingsScreen &screen = open(AppRole::manager);
    EXPECT_EQ(screen.infoTitle()->text(), "معلومات المحل");
    EXPECT_EQ(screen.shownRows(), (Rows{{"اسم المحل", "محل النور"},
                                        {"اسم صاحب المحل", "حسن كريم"},
                                        {"الرقم الشخصي", "07701112222"},
                                        {"الايميل", "noor@example.com"},
                                        {"رقم الواتساب", "غير مضاف"}}));
    ASSERT_NE(screen.editWhatsappButton(), nullptr);

    screen.editWhatsappButton()->click();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "رقم الواتساب");
    auto *field = inDialog<AppDialogField>();
    EXPECT_EQ(field->text(), "");
    pressSave();
    // Processing events lets the refused save put its error on the field before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->errorText(), "مطلوب");
    EXPECT_NE(dialog(), nullptr);

    typeText(field->lineEdit(), QStringLiteral("+964 770 123 4567"));
    pressSave();
    // The dialog closes only after the write succeeds, and the shown row changes with it.
    ASSERT_TRUE(waitForDialogToClose());
    EXPECT_EQ(storedWhatsapp(), "+964 770 123 4567");
    EXPECT_EQ(screen.shownRows().last().second, "+964 770 123 4567");
    EXPECT_TRUE(toasts().isEmpty()); // a save only closes the dialog

    // Cancelling after typing another number leaves the saved one.
    screen.editWhatsappButton()->click();
    field = inDialog<AppDialogField>();
    EXPECT_EQ(field->text(), "+964 770 123 4567");
    // The new text is only typed, not saved, so cancelling must leave both the shown row and the
    // stored number as before.
    typeText(field->lineEdit(), QStringLiteral("0780"));
    inDialog<AppDialogActions>()->cancelButton()->click();
    ASSERT_TRUE(waitForDialogToClose());
    EXPECT_EQ(screen.shownRows().last().second, "+964 770 123 4567");
    EXPECT_EQ(storedWhatsapp(), "+964 770 123 4567");
}

TEST_F(SettingsScreenTest, AFailedSaveSaysSoAndKeepsTheDialogUsable)
{
    Store store = managersShop();
    store.whatsapp = QStringLiteral("07700000001");
    SettingsScreen &screen = open(AppRole::manager, store);
    // Writes under "stores" are refused before the dialog opens, so the first save fails.
    engine().refuseWritesUnder({QStringLiteral("stores")});
    screen.editWhatsappButton()->click();
    auto *field = inDialog<AppDialogField>();
    typeText(field->lineEdit(), QStringLiteral("07709999999"));
    pressSave();
    auto *failure = inDialog<QLabel>(QStringLiteral("saveFailure"));
    ASSERT_NE(failure, nullptr);
    // The failure label exists from the start and is only shown once the save fails, so the test
    // waits for it to become visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure->isVisibleTo(dialog()); }, 5000));
    EXPECT_EQ(failure->text(), "تعذر حفظ الرقم — تأكد من الإنترنت وحاول مرة ثانية");
    auto *actions = inDialog<AppDialogActions>();
    EXPECT_FALSE(actions->isBusy());
    EXPECT_TRUE(actions->primaryButton()->isEnabled());
    EXPECT_TRUE(actions->cancelButton()->isEnabled());
    // The typed text stays in the field so the same number can be saved again, and the row keeps
    // the old number.
    EXPECT_EQ(field->text(), "07709999999");
    EXPECT_EQ(screen.shownRows().last().second, "07700000001");

    engine().refuseWritesUnder({});
    // With the refusal lifted, pressing save again writes the number still in the field.
    pressSave();
    ASSERT_TRUE(waitForDialogToClose());
    EXPECT_EQ(storedWhatsapp(), "07709999999");
    EXPECT_EQ(screen.shownRows().last().second, "07709999999");
}

TEST_F(SettingsScreenTest, AnEmployeeSeesOnlyHimselfWithNothingToEdit)
{
    SettingsScreen &screen = open(AppRole::employee);
    EXPECT_EQ(screen.infoTitle()->text(), "معلوماتي");
    // The name is the one shopUser gives by default, and the phone is the one open sets.
    EXPECT_EQ(screen.shownRows(), (Rows{{"اسم العامل", "علي حسن"}, {"رقم الهاتف", "07809998877"}}));
    // Employees get no edit button at all, not merely a disabled one.
    EXPECT_EQ(screen.editWhatsappButton(), nullptr);
}

TEST_F(SettingsScreenTest, ThePublishedVersionIsFoundByTheCheckAndAnOlderOneIsNot)
{
    SettingsScreen &screen = open(AppRole::employee);
    ProgressButton *button = screen.updateButton();
    EXPECT_EQ(button->shownLabel(), "التحقق من التحديثات");

    // What the console's publish dialog writes.
    for (const char *older : {"1.0.3", "1.0.2"}) {
        // The same version and an older one must both report up to date with no dialog.
        publishVersion({{"latestVersion", older},
                        {"downloadUrl", "https://example.com/z.zip"},
                        {"publishedAt", docdb::Value::serverTimestamp()}});
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts().isEmpty(); }, 5000));
        EXPECT_EQ(toasts().last(), "التطبيق على آخر إصدار");
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_TRUE(button->isEnabled());
        // Deleting the toasts lets the next pass wait for a fresh one instead of finding this one.
        qDeleteAll(screen.window()->findChildren<AppToast *>());
    }

    publishVersion({{"latestVersion", "1.0.4"},
                    {"downloadUrl", "https://example.com/z-1.0.4.zip"},
                    {"publishedAt", docdb::Value::serverTimestamp()}});
    button->click();
    // The busy look shows at once on the click, before the read of the record returns.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->shownLabel(), "جاري التحقق...");
    EXPECT_TRUE(button->spinnerShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 5000));
    EXPECT_EQ(dialog()->title(), "أكو تحديث جديد");
    EXPECT_EQ(inDialog<QLabel>("newVersionText")->text(),
              "نسخة 1.0.4 متوفرة الحين. حمّلها ونصّبها فوق البرنامج الحالي — يتحدث تلقائياً "
              "بدون ما تحذف شي.");
    EXPECT_FALSE(button->isEnabled()); // busy while the dialog is open
    // Downloading opens the URL but leaves the dialog open; only "later" closes it and gives the
    // button back, with no toast.
    inDialog<QPushButton>("downloadNow")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener->opened.isEmpty(); }, 5000));
    EXPECT_EQ(opener->opened.last(), QUrl("https://example.com/z-1.0.4.zip"));
    EXPECT_NE(dialog(), nullptr);
    inDialog<QPushButton>("later")->click();
    ASSERT_TRUE(waitForDialogToClose());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->shownLabel(), "التحقق من التحديثات");
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(SettingsScreenTest, WithoutAnAddressTheDownloadIsOffAndATapOutsideEndsTheCheck)
{
    SettingsScreen &screen = open(AppRole::manager);
    // An empty address leaves the download button disabled in the dialog.
    publishVersion({{"latestVersion", "2.0"}, {"downloadUrl", ""}});
    screen.updateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 5000));
    EXPECT_FALSE(inDialog<QPushButton>("downloadNow")->isEnabled());
    const QRect card = dialog()->cardGeometry();
    // The click lands 10 pixels left of the card, outside it, which closes the dialog and ends the
    // check.
    QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(card.left() - 10, card.top()));
    ASSERT_TRUE(waitForDialogToClose());
    EXPECT_TRUE(screen.updateButton()->isEnabled());
}

TEST_F(SettingsScreenTest, TwoQuickPressesReadTheRecordOnce)
{
    SettingsScreen &screen = open(AppRole::manager);
    publishVersion({{"latestVersion", "1.0.3"}});
    // With reads held, both clicks arrive while the first check is still waiting.
    engine().holdReads(); // the first check is still on its way
    QTest::mouseClick(screen.updateButton(), Qt::LeftButton);
    QTest::mouseClick(screen.updateButton(), Qt::LeftButton);
    engine().releaseReads();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.updateButton()->isEnabled(); }, 5000));
    // One read and one toast show the second click started no check of its own.
    EXPECT_EQ(readsOf(QStringLiteral("app_config/version")), 1);
    EXPECT_EQ(toasts(), QStringList{"التطبيق على آخر إصدار"});
}

TEST_F(SettingsScreenTest, AFailedCheckShowsWhyAndGivesTheButtonBack)
{
    SettingsScreen &screen = open(AppRole::manager);
    // A number instead of text makes the record unreadable, so the check fails with a toast and no
    // dialog.
    publishVersion({{"latestVersion", 104}}); // unreadable
    screen.updateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts().isEmpty(); }, 5000));
    EXPECT_EQ(toasts(), QStringList{"تعذر التحقق من التحديثات — تأكد من الإنترنت"});
    EXPECT_TRUE(screen.updateButton()->isEnabled());
    EXPECT_EQ(screen.updateButton()->shownLabel(), "التحقق من التحديثات");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(SettingsScreenTest, TheDeveloperButtonOpensWhatsapp)
{
    SettingsScreen &screen = open(AppRole::employee);
    screen.contactButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener->opened.isEmpty(); }, 5000));
    const QUrl link = opener->opened.first();
    EXPECT_EQ(link.scheme(), "whatsapp");
    // The phone in the link is whatever whatsappDigits makes of the developer number the state
    // holds.
    EXPECT_EQ(QUrlQuery(link).queryItemValue("phone"),
              whatsappDigits(screen.state().developer().whatsapp));
    EXPECT_EQ(QUrlQuery(link).queryItemValue("text", QUrl::FullyDecoded),
              "هلا، عندي استفسار حول تطبيق زلفانور.");
}

TEST_F(SettingsScreenTest, TheShellBuildsBothScreensForTheRolesThatSeeThem)
{
    // The fourth field is true for the manager here and is set false for the employee below.
    SectionContext context{QStringLiteral("s1"), shopUser(AppRole::manager), shop(), true, {}};
    std::unique_ptr<QWidget> settings(buildSectionScreen(SectionKey::settings, context));
    EXPECT_NE(qobject_cast<SettingsScreen *>(settings.get()), nullptr);
    std::unique_ptr<QWidget> backup(buildSectionScreen(SectionKey::backup, context));
    EXPECT_NE(qobject_cast<BackupScreen *>(backup.get()), nullptr);

    context.user = shopUser(AppRole::employee);
    context.isManager = false;
    settings.reset(buildSectionScreen(SectionKey::settings, context));
    EXPECT_NE(qobject_cast<SettingsScreen *>(settings.get()), nullptr);
    // Every section is built for every role (pre-building), the backup screen too.
    backup.reset(buildSectionScreen(SectionKey::backup, context));
    EXPECT_NE(qobject_cast<BackupScreen *>(backup.get()), nullptr);
}

} // namespace
} // namespace zelvanor::testing
