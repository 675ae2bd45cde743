/*
 * Checks that the identity plugin's factory builds the embedded engine when the app has no project
 * id, and the hosted engine once one is set. The config home is pointed at a temporary folder so
 * the default app's remembered session lands where the test can count it. A second engine built
 * from the same app settings restores the user.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"

#include "engine/engine.h"
#include "plugins/identity/auth_factory.h"
#include "plugins/identity/engines/embedded/embedded_accounts_admin.h"
#include "plugins/identity/identity_plugin.h"

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

using namespace zelvanor;
using namespace zelvanor::identity;
using namespace zelvanor::identity::testing;

TEST(IdentityPlugin, BuildsTheEmbeddedEngineOnlyWithoutAProjectId)
{
    QTemporaryDir data;
    QTemporaryDir config;
    // Redirects the config folder before the engine starts, so the remembered sign-in is written
    // under this temporary folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    engine::Engine engine(engine::EngineProject::forDataFolder());
    registerIdentityPlugin(engine.registrarForPlugin(QString::fromLatin1(kPluginName)));
    auto factory = engine.serviceAs<AuthFactory>(QString::fromLatin1(kPluginName));
    ASSERT_NE(factory, nullptr);

    backend::AppConfig appConfig;
    appConfig.appName = QString::fromLatin1(backend::kDefaultAppName);
    appConfig.isDefaultApp = true;
    appConfig.options.dataDir = data.path();
    {
        // This engine is released at the end of the block, before the next one reads the
        // remembered session.
        auto auth = factory->create(appConfig);
        ASSERT_NE(embedded::EmbeddedAccountsAdmin::of(auth), nullptr);
        waitUntilSettled(*auth);
        ASSERT_TRUE(
            runAuth(auth->createUserWithEmailAndPassword("a@example.com", "secret-1")).value);
    }
    // The default app remembered its user in the user's config folder, by the data folder.
    auto again = factory->create(appConfig);
    const auto restored = waitUntilSettled(*again).user;
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->email, "a@example.com");
    EXPECT_TRUE(QDir(config.filePath(QStringLiteral("identity_embedded_test/identity-sessions")))
                    .entryList(QDir::Files)
                    .size() == 1);

    // A named project gets the hosted engine, which knows nothing of the embedded session.
    appConfig.options.projectId = QStringLiteral("some-project");
    auto hosted = factory->create(appConfig);
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(embedded::EmbeddedAccountsAdmin::of(hosted), nullptr);
    // The hosted engine settles to nobody, even though a session for the embedded engine exists on
    // disk.
    EXPECT_EQ(waitUntilSettled(*hosted).user, std::nullopt);
}
