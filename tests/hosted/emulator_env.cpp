/*
 * Helpers for the tests that run against the Firestore and Auth emulators. The helpers read the
 * emulator hosts and project from the environment, send raw HTTP requests to the emulators'
 * endpoints to empty them, build Firestore engines that each get a fresh cache folder, and run
 * coroutine tasks to their end while rethrowing their failures. A global test environment checks
 * the emulator settings before any test runs. It skips the hosted tests when the settings are
 * missing, or fails them when CI is true.
 */
#include "tests/hosted/emulator_env.h"

#include "plugins/document_db/engines/firestore/firestore_engine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

#include <list>

#include <gtest/gtest.h>

namespace zelvanor::testing {

EmulatorEnv EmulatorEnv::fromEnvironment()
{
    return {qEnvironmentVariable("FIRESTORE_EMULATOR_HOST"),
            qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST"),
            qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT")};
}

int emulatorRequest(const QByteArray &method, const QString &url, const QByteArray &json,
                    QByteArray *body)
{
    // The reply and the event loop live only for this call: the loop blocks until the reply
    // finishes, and the 20-second transfer timeout makes a hung request finish too.
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer owner");
    request.setTransferTimeout(20000);
    QNetworkReply *reply = network.sendCustomRequest(request, method, json);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (body)
        *body = reply->readAll();
    // With no HTTP answer the attribute is empty and toInt gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

void clearFirestore(const EmulatorEnv &env)
{
    const int status = emulatorRequest(
        "DELETE", QStringLiteral("http://%1/emulator/v1/projects/%2/databases/(default)/documents")
                      .arg(env.firestoreHost, env.projectId));
    // An ASSERT here returns from this helper only; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_EQ(status, 200) << "could not empty the Firestore emulator";
}

void clearAuthAccounts(const EmulatorEnv &env)
{
    const int status =
        emulatorRequest("DELETE", QStringLiteral("http://%1/emulator/v1/projects/%2/accounts")
                                      .arg(env.authHost, env.projectId));
    ASSERT_EQ(status, 200) << "could not empty the Auth emulator";
}

namespace {

// Outside scripts/with-emulators every hosted test skips, with one line; in CI (CI=true) a
// suite that runs nothing fails instead, so a machine without the emulators is never green.
class RequireEmulators : public ::testing::Environment
{
public:
    // A skip in a global environment's SetUp skips every test. In CI, FAIL returns at once, so the
    // skip below is not reached.
    void SetUp() override
    {
        if (EmulatorEnv::fromEnvironment().isComplete())
            return;
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "emulators not running in CI: run the hosted tests through "
                      "scripts/with-emulators";
        GTEST_SKIP() << "emulators not running: run through scripts/with-emulators";
    }
};

// Registered during static initialisation, before the tests run; gtest owns the environment object
// from here on.
[[maybe_unused]] const auto *const kRequireEmulators =
    ::testing::AddGlobalTestEnvironment(new RequireEmulators);

// Every engine is a device of its own, with a cache nobody else shares.
QString freshCacheFolder()
{
    // A std::list never moves its elements, so each returned path stays valid; the folders are
    // removed when the list is destroyed at program end.
    static std::list<QTemporaryDir> folders; // removed when the tests end
    return folders.emplace_back().path();
}

docdb::firestore::FirestoreSettings emulatorSettings(const EmulatorEnv &env)
{
    docdb::firestore::FirestoreSettings settings;
    settings.projectId = env.projectId;
    settings.host = env.firestoreHost;
    // The emulator requests above use plain http URLs, so the engine connects without TLS too.
    settings.useTls = false;
    settings.cacheFolder = freshCacheFolder();
    return settings;
}

} // namespace

docdb::firestore::FirestoreSettings ownerSettings(const EmulatorEnv &env)
{
    auto settings = emulatorSettings(env);
    settings.credentials = docdb::firestore::FirestoreSettings::Credentials::EmulatorOwner;
    return settings;
}

std::shared_ptr<docdb::DatabaseEngine> makeOwnerEngine(const EmulatorEnv &env)
{
    return std::make_shared<docdb::firestore::FirestoreEngine>(ownerSettings(env));
}

std::shared_ptr<docdb::DatabaseEngine>
makeUserEngine(const EmulatorEnv &env, std::function<QString()> currentToken)
{
    auto settings = emulatorSettings(env);
    // The token is read from currentToken each time the engine asks for one, so a test can change
    // users between requests.
    settings.idToken = [currentToken]() -> QCoro::Task<QString> { co_return currentToken(); };
    return std::make_shared<docdb::firestore::FirestoreEngine>(settings);
}

namespace {

// Catches the task's exception into `error`, so the task passed to QCoro::waitFor always ends
// normally.
QCoro::Task<void> storeFailure(QCoro::Task<void> task, std::exception_ptr &error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace

void run(QCoro::Task<void> task)
{
    std::exception_ptr error;
    // Blocks until the wrapped task ends; any failure is rethrown afterwards on this thread.
    QCoro::waitFor(storeFailure(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

} // namespace zelvanor::testing
