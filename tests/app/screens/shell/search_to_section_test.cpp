/*
 * Drives the top bar's global search from end to end: it types a query one character at a time,
 * waits for a result button in the popup, clicks it, and checks that the shell switched section
 * and opened a dialog for the chosen record. Each test first visits the target section and then
 * returns to the dashboard, so that section already exists when the search hands it a focus
 * request. Afterwards the section's focus holder is expected to be cleared, and the field emptied
 * and unfocused.
 */
#include "app/screens/shell/app_shell.h"
#include "app/screens/shell/global_search.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/top_bar.h"
#include "app/services/store_data_service.h"
#include "app/widgets/app_dialog_frame.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QAbstractButton>

namespace zelvanor::testing {
namespace {

// The quick search through the whole shell: a chosen product opens the inventory screen with
// its details, when that screen was already listening to its focus holder.
class SearchToSectionTest : public ShellBackendTest
{
protected:
    // Clicks the field first so it has keyboard focus. Each character then goes in as its own key
    // event with Qt::Key_unknown, so the field receives typed text rather than a whole value set
    // at once.
    void chooseFirstResult(GlobalSearch *field, const QString &query)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        for (const QChar ch : query)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // Results can arrive later than the typing, so this polls for up to 5000 ms until a popup
        // exists and holds a button named "result". A timeout fails the test here, before the
        // click below uses the popup.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return field->popup() &&
                       field->popup()->findChild<QAbstractButton *>(QStringLiteral("result"));
            },
            5000));
        // Takes the first child found with that name, so a query that matches several records
        // picks whichever comes first in the popup's child order.
        QTest::mouseClick(field->popup()->findChild<QAbstractButton *>(QStringLiteral("result")),
                          Qt::LeftButton);
    }
};

TEST_F(SearchToSectionTest, ChosenProductOpensItsDetailsInTheInventory)
{
    // Seeds one product in shop s1 through the data service; the query typed below is a prefix of
    // its name.
    run(StoreDataService(QStringLiteral("s1"))
            .addProduct(QStringLiteral("مودم"), QStringLiteral("other"), 25000, 20000, 4, 1));
    AppShell shell(shopUser(AppRole::manager), shop());
    shell.resize(1100, 700);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    shell.navigateTo(SectionKey::inventory); // built and listening from now on
    // Leaving for the dashboard means the inventory can only become current again through the
    // search result.
    shell.navigateTo(SectionKey::dashboard);

    GlobalSearch *field = shell.topBar()->search();
    chooseFirstResult(field, QStringLiteral("مود"));
    // This is checked straight after the click with no wait, so the section switch must already
    // have happened within the click.
    EXPECT_EQ(shell.state().current(), SectionKey::inventory);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(&shell) != nullptr; }, 5000));
    EXPECT_EQ(topDialogOf(&shell)->title(), QStringLiteral("مودم"));
    EXPECT_FALSE(shell.inventoryFocus().value()); // the screen acted and reset its holder
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(SearchToSectionTest, ChosenDebtorOpensHisPaymentInTheDebts)
{
    // The customer is written directly as a document with a nonzero debt. The dialog title checked
    // below is a fixed prefix followed by this name.
    setDoc("stores/s1/customers/c1", {{"name", QStringLiteral("شاكر محمود")},
                                      {"phone", "07701234567"},
                                      {"debt", 25000.0},
                                      {"ordersCount", 3}});
    // An employee, unlike the manager in the first test, must also be able to reach the debts
    // section from the search.
    AppShell shell(shopUser(AppRole::employee), shop());
    shell.resize(1100, 700);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    shell.navigateTo(SectionKey::debts); // built and listening from now on
    shell.navigateTo(SectionKey::dashboard);

    chooseFirstResult(shell.topBar()->search(), QStringLiteral("شاكر"));
    EXPECT_EQ(shell.state().current(), SectionKey::debts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(&shell) != nullptr; }, 5000));
    EXPECT_EQ(topDialogOf(&shell)->title(), QStringLiteral("تسديد دفعة - شاكر محمود"));
    EXPECT_FALSE(shell.debtsFocus().value());
}

} // namespace
} // namespace zelvanor::testing
