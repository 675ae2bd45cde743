// The identity suite that every identity engine passes, on the Firebase Auth emulator.
#include "tests/hosted/emulator_env.h"
#include "tests/plugins/identity/conformance/auth_conformance.h"

#include "plugins/identity/engines/firebase/firebase_auth.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelvanor::identity::testing {
namespace {

using zelvanor::testing::EmulatorEnv;

// Builds the engine the shared suite runs against. Only the default app gets a session file, at
// session.json in the test's folder, so a secondary app keeps its sign-in nowhere but in memory.
std::shared_ptr<Auth> makeEmulatorAuth(const QString &folder, bool isDefaultApp)
{
    firebase::FirebaseAuthOptions options;
    options.emulatorHost = EmulatorEnv::fromEnvironment().authHost;
    if (isDefaultApp)
        options.sessionFile = QDir(folder).filePath(QStringLiteral("session.json"));
    return firebase::FirebaseAuth::create(options);
}

// As the service's console does: look the account up by address, then disable it.
void disableOnEmulator(const QString &, const QString &email)
{
    const auto env = EmulatorEnv::fromEnvironment();
    const QString base = QStringLiteral("http://%1/identitytoolkit.googleapis.com/v1/projects/%2/")
                             .arg(env.authHost, env.projectId);
    QByteArray body;
    const QJsonObject lookup{{QStringLiteral("email"), QJsonArray{email.toLower()}}};
    // The lookup body is {"email": [address]} with the address lower-cased. A non-200 answer makes
    // the ASSERT return from this function, so no update is sent.
    ASSERT_EQ(zelvanor::testing::emulatorRequest("POST", base + "accounts:lookup",
                                                 QJsonDocument(lookup).toJson(), &body),
              200);
    // If "users" is missing or empty, at(0) gives an undefined value and the chain ends in an
    // empty string, which the next check catches.
    const QString uid = QJsonDocument::fromJson(body)
                            .object()
                            .value(QStringLiteral("users"))
                            .toArray()
                            .at(0)
                            .toObject()
                            .value(QStringLiteral("localId"))
                            .toString();
    ASSERT_FALSE(uid.isEmpty());
    // The account is addressed by its localId from the lookup, and disableUser set to true marks
    // it disabled.
    const QJsonObject update{{QStringLiteral("localId"), uid},
                             {QStringLiteral("disableUser"), true}};
    ASSERT_EQ(zelvanor::testing::emulatorRequest("POST", base + "accounts:update",
                                                 QJsonDocument(update).toJson()),
              200);
}

} // namespace
} // namespace zelvanor::identity::testing

// Registers the shared identity suite under the Hosted prefix, handing it the engine's name, its
// factory and the hook that disables an account.
ZELVANOR_INSTANTIATE_AUTH_CONFORMANCE(
    Hosted, zelvanor::identity::testing::AuthMaker{"FirebaseAuthEmulator",
                                                   zelvanor::identity::testing::makeEmulatorAuth,
                                                   zelvanor::identity::testing::disableOnEmulator});
