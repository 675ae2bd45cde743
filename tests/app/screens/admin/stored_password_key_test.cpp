// The console when this machine's key cannot open a stored copy, or cannot be used at all.
#include "app/screens/admin/account_details_dialog.h"
#include "app/screens/admin/create_store_dialog.h"
#include "app/screens/admin/store_row.h"
#include "app/services/stored_password_seal.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/bidi_text.h"
#include "tests/app/screens/admin/admin_console_fixture.h"
#include "tests/support/visual_order.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

// Pictures for a person to look at, only with ZELVANOR_SHOTS_DIR set.
bool shotsWanted()
{
    // True when the variable is set to something non-empty. Both tests also use this to switch on
    // the dark theme and open the console, so the pictures show what a user would see.
    return !qEnvironmentVariableIsEmpty("ZELVANOR_SHOTS_DIR");
}

// Saves the window as name.png in the shots directory, which is created if needed. A failed save
// counts as a test failure. Does nothing unless shots are wanted.
void shoot(QWidget *window, const char *name)
{
    if (!shotsWanted())
        return;
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    QDir().mkpath(dir);
    // Lets events run for 700 ms before grabbing, so the picture shows the window after it has
    // settled.
    QTest::qWait(700);
    EXPECT_TRUE(window->grab().save(dir + "/" + name + ".png"));
}

} // namespace

// A stored code sealed with a key file this machine lacks should show the lockedHere state. That
// state has an explanatory note naming the export and import commands, and only the edit button.
// Saving a new code seals it here and clears the note. Deleting the stored document then gives the
// plain absent state.
TEST_F(AdminConsoleTest, ACopyThatCannotBeOpenedHereSaysSoAndCanBeReplaced)
{
    if (shotsWanted()) {
        // The look the application gives itself at start-up.
        AppTheme::applyTo(*qApp, AppPalette::dark());
        openConsole();
    }
    const QString shop = makeShop(QStringLiteral("محل النور"), "0770 5", "noor", "code1234");
    // Sealed on another machine, whose key this one does not have.
    setDoc(
        "adminSecrets/" + shop,
        {{"password",
          StoredPasswordSeal(m_backend->dataDir() + "/elsewhere.key").seal("sealed-elsewhere")}});
    // The shop's row must appear in the console before its details can be opened.
    ASSERT_TRUE(waitForRow(shop));
    auto *details = openDetails(rowOf(shop));
    ASSERT_NE(details, nullptr);
    // Reading and unsealing the stored copy is asynchronous, so wait up to 5 s for the row to
    // leave the loading state before checking which state it reached.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->codeRow().kind() != StoredCodeRowState::Kind::loading; }, 5000));
    EXPECT_EQ(details->codeRow().kind(), StoredCodeRowState::Kind::lockedHere);
    EXPECT_EQ(details->codeValueLabel()->text(), QStringLiteral("محفوظ، بس ما ينفتح هنا"));
    ASSERT_TRUE(details->codeNoteLabel()->isVisibleTo(details));
    EXPECT_TRUE(details->codeNoteLabel()->text().contains(QStringLiteral("import-password-key")));
    // Each Latin command must be drawn left to right inside the Arabic note, so the bidirectional
    // layout does not reorder its words or hyphens.
    for (const char *command :
         {"zelvanor-admin export-password-key", "zelvanor-admin import-password-key"})
        EXPECT_TRUE(zelvanor::testing::drawnLeftToRight(details->codeNoteLabel()->text(),
                                                        QString::fromLatin1(command),
                                                        details->codeNoteLabel()->font()))
            << command;
    // With no readable value there is nothing to reveal or copy, so only editing is offered.
    EXPECT_TRUE(details->editButton()->isVisibleTo(details));
    EXPECT_FALSE(details->revealButton()->isVisibleTo(details));
    EXPECT_FALSE(details->copyButton()->isVisibleTo(details));
    shoot(m_window.get(), "admin_details_locked_here");

    // A new code sealed here replaces it, and the note goes.
    QTest::mouseClick(details->editButton(), Qt::LeftButton);
    // The edit dialog is reached through the details dialog; it becomes null again once the dialog
    // has closed, which the wait below relies on.
    AppDialogFrame *edit = details->editDialog();
    ASSERT_NE(edit, nullptr);
    type(edit->child()->findChild<AppDialogField *>()->lineEdit(), QStringLiteral("new-code"));
    QTest::mouseClick(edit->child()->findChild<AppDialogActions *>()->primaryButton(),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->editDialog() == nullptr; }, 5000));
    // Once a readable code is stored, the value is masked as eight bullet characters (U+2022).
    EXPECT_EQ(details->codeValueLabel()->text(), QString(8, QChar(0x2022)));
    EXPECT_FALSE(details->codeNoteLabel()->isVisibleTo(details));
    // Reading back through the service returns the new code, so it was sealed with a key this
    // machine can open.
    EXPECT_EQ(run(m_service->getStoredPassword(shop)), QStringLiteral("new-code"));

    // A copy that is simply missing still reads "-" with no note.
    waitForTask(m_backend->db().document("adminSecrets/" + shop).remove());
    // Closing and reopening makes a fresh details dialog read the stored copy again.
    closeDialog(details);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(m_window.get()) == nullptr; }, 3000));
    details = openDetails(rowOf(shop));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->codeRow().kind() == StoredCodeRowState::Kind::absent; }, 5000));
    EXPECT_EQ(details->codeValueLabel()->text(), QStringLiteral("-"));
    EXPECT_FALSE(details->codeNoteLabel()->isVisibleTo(details));
}

// A directory placed at the key file's path makes the key file impossible to read or write.
// Creating a shop must then fail before anything is stored, show an Arabic message ending in the
// path, and succeed on a second submit once the directory is gone.
TEST_F(AdminConsoleTest, AKeyFileThatCannotBeUsedStopsShopCreationWithAnArabicMessage)
{
    if (shotsWanted()) {
        AppTheme::applyTo(*qApp, AppPalette::dark());
        openConsole();
    }
    // A folder where the key file belongs: it can be neither read nor written.
    QFile::remove(m_backend->keyFile());
    ASSERT_TRUE(QDir().mkpath(m_backend->keyFile()));
    // Counts are taken before the attempt, so the failed attempt can be shown to have left every
    // collection unchanged.
    const qsizetype stores = countOf("stores");
    const qsizetype users = countOf("users");
    const qsizetype names = countOf("usernameIndex");
    QTest::mouseClick(m_screen->createButton(), Qt::LeftButton);
    auto *dialog = topDialog<CreateStoreDialog>();
    ASSERT_NE(dialog, nullptr);
    type(dialog->field(CreateStoreDialog::storeName)->lineEdit(), QStringLiteral("محل النور"));
    type(dialog->field(CreateStoreDialog::ownerName)->lineEdit(), QStringLiteral("علي حسن"));
    type(dialog->field(CreateStoreDialog::email)->lineEdit(), QStringLiteral("noor@mail.iq"));
    type(dialog->field(CreateStoreDialog::ownerPhone)->lineEdit(), QStringLiteral("0771 234"));
    type(dialog->field(CreateStoreDialog::username)->lineEdit(), QStringLiteral("Noor"));
    type(dialog->field(CreateStoreDialog::password)->lineEdit(), QStringLiteral("noor-12"));
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    // Wait up to 10 s for the submit to finish, whatever its outcome.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isBusy(); }, 10000));
    // The message ends with the key file's path wrapped by leftToRightRun, so a path full of
    // slashes keeps its written order inside right-to-left text.
    const QString expected = QStringLiteral("ملف مفتاح الرموز المخزّنة ما ينقرا أو ما ينكتب على "
                                            "هذا الجهاز، فما انحفظ أي شي. راجع الملف: ") +
                             leftToRightRun(m_backend->keyFile());
    EXPECT_EQ(dialog->state().errorText(), expected);
    bool shown = false;
    // Looks for any label visible in the dialog that shows exactly the expected message.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(dialog) || label->text() != expected)
            continue;
        shown = true;
        // The path reads as written, not broken at its slashes.
        EXPECT_TRUE(zelvanor::testing::drawnLeftToRight(label->text(), m_backend->keyFile(),
                                                        label->font()));
    }
    EXPECT_TRUE(shown);
    shoot(m_window.get(), "admin_create_key_problem");
    EXPECT_EQ(countOf("stores"), stores);
    EXPECT_EQ(countOf("users"), users);
    EXPECT_EQ(countOf("usernameIndex"), names);

    // Nothing was made, the sign-in identity neither: with the key mended the same form succeeds.
    ASSERT_TRUE(QDir().rmdir(m_backend->keyFile()));
    // The same dialog, with its fields still filled, is submitted a second time.
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog->state().view() == CreateStoreFormState::View::success; }, 10000));
    // Exactly one store is added by the successful retry.
    EXPECT_EQ(countOf("stores"), stores + 1);
}
