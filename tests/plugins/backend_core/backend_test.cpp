/*
 * Tests the Backend's registry of named apps, each test on its own TempBackend. The default app is
 * checked for both of its clients, and secondary apps are created, found and deleted by name. Apps
 * of one process are shown to share documents, and data is shown to outlast the backend that wrote
 * it. A backend without plugins is shown to make no app at all.
 */
#include "plugins/backend_core/backend.h"
#include "tests/plugins/document_db/conformance/conformance_support.h"
#include "tests/support/temp_backend.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zelvanor::backend {
namespace {

using docdb::conformance::run;

TEST(BackendTest, TheDefaultAppHasBothClients)
{
    testing::TempBackend temp;
    BackendApp *app = temp.backend().defaultApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app, temp.backend().app(QString::fromLatin1(kDefaultAppName)));
    EXPECT_EQ(app->name(), QString::fromLatin1(kDefaultAppName));
    EXPECT_EQ(app->options().dataDir, temp.dataDir());
    EXPECT_TRUE(app->database().isValid());
    EXPECT_NE(app->authPointer(), nullptr);
    // Once the default app exists, a second initialisation throws instead of replacing it.
    EXPECT_THROW(temp.backend().initializeDefaultApp(temp.options()), std::runtime_error);
}

TEST(BackendTest, SecondaryAppsAreCreatedFoundAndDeletedByName)
{
    testing::TempBackend temp;
    Backend &backend = temp.backend();
    EXPECT_EQ(backend.app("signup"), nullptr);
    BackendApp &signup = backend.createApp("signup", temp.options());
    EXPECT_EQ(backend.app("signup"), &signup);
    EXPECT_EQ(signup.name(), QStringLiteral("signup"));
    // A name already in use is refused with runtime_error, and so is the default app's name even
    // though createApp never made it.
    EXPECT_THROW(backend.createApp("signup", temp.options()), std::runtime_error);
    EXPECT_THROW(backend.createApp(QString::fromLatin1(kDefaultAppName), temp.options()),
                 std::runtime_error);
    // Each app has its own identity client.
    EXPECT_NE(signup.authPointer(), backend.defaultApp()->authPointer());

    backend.deleteApp("signup");
    EXPECT_EQ(backend.app("signup"), nullptr);
    // Deleting a name that was never created must not throw, and it leaves the default app in
    // place.
    backend.deleteApp("never-made");
    EXPECT_NE(backend.defaultApp(), nullptr);
    // After deletion the name is free, so creating it again succeeds.
    EXPECT_NO_THROW(backend.createApp("signup", temp.options()));
}

TEST(BackendTest, AppsOfOneProcessShareTheirDocuments)
{
    testing::TempBackend temp;
    docdb::Database main = temp.defaultApp().database();
    docdb::Database secondary = temp.backend().createApp("signup", temp.options()).database();

    docdb::conformance::DocumentRecorder recorder;
    Subscription subscription =
        main.document("users/u1").watch(recorder.onNext(), recorder.onError());
    // The first snapshot arrives before any write and reports the document as missing.
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_FALSE(recorder.last().exists);

    // Written through the secondary app, then seen both by a read and by the listener of the
    // default app, so the two apps reach one store.
    run(secondary.document("users/u1").set({{"username", "ali"}, {"role", "employee"}}));
    EXPECT_EQ(run(main.document("users/u1").get()).data.value("username").stringValue(), "ali");
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(recorder.last().exists);

    // The default app keeps working once the secondary one is gone.
    temp.backend().deleteApp("signup");
    // The secondary handle is released as well, so only the default app's handles are left when it
    // writes.
    secondary = docdb::Database();
    run(main.document("users/u1").update({{"active", false}}));
    EXPECT_EQ(run(main.document("users/u1").get()).data.value("active"), docdb::Value(false));
}

TEST(BackendTest, DataSurvivesARestart)
{
    testing::TempBackend first;
    run(first.defaultApp().database().document("app_config/version").set({{"latestVersion", "1.0.3"}}));
    // A second backend is opened on the first one's data folder and must read the value the first
    // one wrote.
    testing::TempBackend second(first.dataDir());
    EXPECT_EQ(run(second.defaultApp().database().document("app_config/version").get())
                  .data.value("latestVersion")
                  .stringValue(),
              "1.0.3");
}

TEST(BackendTest, WithoutItsPluginsNoAppIsMade)
{
    // With both plugins null, initialisation throws and leaves defaultApp() null.
    Backend backend(nullptr, nullptr);
    EXPECT_THROW(backend.initializeDefaultApp({}), std::runtime_error);
    EXPECT_EQ(backend.defaultApp(), nullptr);
}

} // namespace
} // namespace zelvanor::backend
