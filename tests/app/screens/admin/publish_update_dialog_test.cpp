/*
 * Tests the publish-update dialog opened from the console header. They cover how it fills its
 * version and address fields from the app_config/version record or the deployment default, and how
 * a blank version is refused with nothing written. They also check that publishing replaces the
 * record so that UpdateService then reports the new version. A separate fixture refuses writes
 * under app_config to check that the dialog shows the refusal, re-enables its buttons and stays
 * open.
 */
#include "app/screens/admin/publish_update_dialog.h"
#include "app/services/update_service.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_toast.h"
#include "tests/app/screens/admin/admin_console_fixture.h"
#include "tests/app/widgets/chat_thread_fixture.h"
#include "zelvanor/deployment_config.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

const QString kRecord = QStringLiteral("app_config/version");
const QString kDefaultUrl = QString::fromUtf8(deployment::kDefaultDownloadUrl);

class PublishUpdateDialogTest : public AdminConsoleTest
{
protected:
    void TearDown() override
    {
        // One test changes the application version for its update check, and restoring it here
        // keeps that change out of later tests.
        QCoreApplication::setApplicationVersion(m_version);
        AdminConsoleTest::TearDown();
    }

    // The header action, as the administrator presses it; the dialog once it has read.
    PublishUpdateDialog *openDialog()
    {
        QTest::mouseClick(m_screen->publishButton(), Qt::LeftButton);
        auto *dialog = topDialog<PublishUpdateDialog>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            // The dialog reads the record before filling its fields, so callers get it only after
            // loading ends.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, 5000));
        }
        return dialog;
    }
    void press(PublishUpdateDialog *dialog)
    {
        QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    }

    // Captured when the fixture is built, before any test changes it.
    QString m_version = QCoreApplication::applicationVersion();
};

} // namespace

TEST_F(PublishUpdateDialogTest, WithoutARecordItOffersAnEmptyVersionAndTheDefaultAddress)
{
    PublishUpdateDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(topDialogOf(m_window.get())->title(), "نشر تحديث جديد");
    EXPECT_EQ(dialog->versionField()->text(), "");
    EXPECT_EQ(dialog->addressField()->text(), kDefaultUrl);
    // Only the path's end is checked, leaving the host to the deployment.
    EXPECT_TRUE(kDefaultUrl.endsWith("/downloads/Zelvanor-Setup-1.0.0.zip"));
    // A cursor at 0 keeps the start of the address, the host, in view.
    EXPECT_EQ(dialog->addressField()->lineEdit()->cursorPosition(), 0); // the host in sight
    EXPECT_FALSE(dialog->errorLine()->isVisible());
}

TEST_F(PublishUpdateDialogTest, ARecordWithOnlyAVersionOpensWithItAndTheDefaultAddress)
{
    setDoc(kRecord, {{"latestVersion", "1.0.4"}});
    PublishUpdateDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->versionField()->text(), "1.0.4");
    EXPECT_EQ(dialog->addressField()->text(), kDefaultUrl);
}

TEST_F(PublishUpdateDialogTest, ABlankVersionIsRequiredAndNothingIsWritten)
{
    PublishUpdateDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->versionField()->setText("   ");
    press(dialog);
    EXPECT_EQ(dialog->versionField()->errorText(), "مطلوب");
    EXPECT_EQ(dialog->addressField()->errorText(), "");
    // A short wait gives any stray write time to land before the record is checked as absent.
    QTest::qWait(100);
    EXPECT_FALSE(getDoc(kRecord).exists);
    // The dialog stays open on its required-field error.
    EXPECT_EQ(topDialog<PublishUpdateDialog>(), dialog);
}

TEST_F(PublishUpdateDialogTest, PublishingReplacesTheRecordAndTheUpdateCheckReportsIt)
{
    // The notes field is an extra key that a replacing write must drop.
    setDoc(kRecord, {{"latestVersion", "1.0.3"},
                     {"downloadUrl", "https://old/a.zip"},
                     {"notes", "kept by an old tool"}});
    PublishUpdateDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->addressField()->text(), "https://old/a.zip");
    // The surrounding spaces are trimmed before the write, so both the record and the toast show
    // 1.0.9.
    dialog->versionField()->setText("  1.0.9 ");
    dialog->addressField()->setText("https://site.web.app/downloads/Zelvanor-Setup-1.0.9.zip");
    press(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialog<PublishUpdateDialog>() == nullptr; }, 5000));
    QStringList toasts;
    for (AppToast *toast : m_window->findChildren<AppToast *>())
        toasts.append(toast->message());
    EXPECT_EQ(toasts, QStringList{"تم نشر التحديث — نسخة 1.0.9"});

    const docdb::DocumentSnapshot record = getDoc(kRecord);
    // Only these three keys remain, since notes is gone, so publishing replaces the record rather
    // than merging into it.
    EXPECT_EQ(record.data.keys(), (QStringList{"downloadUrl", "latestVersion", "publishedAt"}));
    EXPECT_EQ(record.data["latestVersion"].stringValue(), "1.0.9");
    EXPECT_TRUE(record.data["publishedAt"].isTimestamp()); // the database's own time

    // An installed 1.0.3+4 counts as older than the published 1.0.9, so the check reports an
    // update.
    QCoreApplication::setApplicationVersion("1.0.3+4");
    const UpdateInfo info = run(UpdateService().checkForUpdate());
    EXPECT_TRUE(info.hasUpdate);
    EXPECT_EQ(info.latestVersion, "1.0.9");
    EXPECT_EQ(info.downloadUrl, "https://site.web.app/downloads/Zelvanor-Setup-1.0.9.zip");

    // The next opening starts from what was published.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->versionField()->text(), "1.0.9");
}

namespace {

class PublishUpdateFailureTest : public ChatThreadTest
{
};

} // namespace

TEST_F(PublishUpdateFailureTest, ARefusedWriteIsShownAndTheButtonsComeBack)
{
    // The engine refuses every write under app_config for this test.
    m_refusing->engine().refuseWritesUnder({"app_config"});
    QWidget window;
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Opened directly on a plain window, without the console.
    PublishUpdateDialog *dialog = PublishUpdateDialog::open(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, 5000));
    dialog->versionField()->setText("2.0");
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    // Once the refused write returns, the state leaves busy and the action buttons come back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isBusy(); }, 5000));
    EXPECT_FALSE(dialog->actions()->isBusy());
    EXPECT_TRUE(dialog->errorLine()->isVisible());
    EXPECT_EQ(dialog->errorLine()->text(), "صار خطأ: الخادم رفض الطلب، هذا الحساب ما عنده صلاحية");
    EXPECT_EQ(topDialogOf(&window)->child(), dialog);
    // Shows that the request did reach the engine, so the error comes from the refusal.
    EXPECT_TRUE(m_refusing->engine().requestedCollections().contains("app_config"));
    EXPECT_FALSE(get(kRecord).exists);
}
