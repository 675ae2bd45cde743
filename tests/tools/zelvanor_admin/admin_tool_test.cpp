/*
 * Runs the built zelvanor-admin program as a child process against a private data folder, then
 * checks its effects by signing in and reading documents through a TempBackend on the same folder.
 * finish drives a coroutine to completion by pumping the event loop. AdminTool::run points the
 * child's config, data and home folders into the test's temporary folder. signIn opens a fresh
 * backend on each call, so it sees whatever the tool has written. The tests cover creating admins,
 * duplicate phones, refused passwords, listing, reset, disable and enable, usage errors, and
 * moving the password key between machines.
 */
#include "app/models/app_user.h"
#include "app/services/stored_password_seal.h"
#include "plugins/identity/auth.h"
#include "tests/support/temp_backend.h"

#include "zelvanor/deployment_config.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

const QString kPhone = QStringLiteral("+964 770-123 4567");
// kPhone with only its ASCII digits kept, which is what the sign-in addresses are built from.
const QString kDigits = QStringLiteral("9647701234567");
const QString kPassword = QStringLiteral("admin-pass-1");

// Builds the address from the digits and the deployment's sign-in domain, the form the tests
// expect the tool to print and accept.
QString signInAddress(const QString &digits)
{
    return digits + QLatin1Char('@') + QString::fromUtf8(deployment::kSignInDomain);
}

// Nothing of the user's own folders is touched by the tests of this program.
class PrivateFolders : public ::testing::Environment
{
public:
    // Points this test process's config and data folders into a temporary folder before any test
    // runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_root.filePath("share").toUtf8());
    }

private:
    QTemporaryDir m_root;
};
// Registering through a namespace-scope initializer adds the environment before the tests start;
// googletest takes ownership of the pointer.
const auto *const kPrivateFolders = ::testing::AddGlobalTestEnvironment(new PrivateFolders);

// Runs a coroutine to its end by pumping the event loop for up to 60 seconds. It gives an empty
// result when the task threw a std::exception (whose text goes to `error` if given) or did not
// finish, and a timeout also fails the EXPECT.
template<typename T> std::optional<T> finish(QCoro::Task<T> task, QString *error = nullptr)
{
    std::optional<T> result;
    bool done = false;
    auto driver = [&]() -> QCoro::Task<void> {
        try {
            result = co_await task;
        } catch (const std::exception &failure) {
            if (error)
                *error = QString::fromUtf8(failure.what());
        }
        done = true;
    };
    // Holding the driver task keeps the coroutine alive while the loop below runs it.
    auto running = driver();
    const QDeadlineTimer deadline(60000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(done);
    return result;
}

struct ToolRun
{
    // Stays -1 when the child did not exit normally, so a crash never passes as a success or
    // failure code.
    int exitCode = -1;
    QString out;
    QString err;
};

class AdminTool : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString dataDir() const { return m_root.filePath("data"); }

    // The child's config, data and home folders all sit under m_root, so the tool and this test
    // share one data folder. ZELVANOR_PASSWORD_KEY_FILE is removed so the caller's shell cannot
    // steer the tool. Entries in otherEnvironment are inserted last and override these, as the key
    // test does with XDG_CONFIG_HOME.
    ToolRun run(const QStringList &arguments, const QByteArray &input = {},
                const QMap<QString, QString> &otherEnvironment = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZELVANOR_DATA_DIR", dataDir());
        environment.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
        environment.insert("XDG_DATA_HOME", m_root.filePath("share"));
        environment.insert("HOME", m_root.filePath("home"));
        environment.remove("ZELVANOR_PASSWORD_KEY_FILE");
        for (auto it = otherEnvironment.cbegin(); it != otherEnvironment.cend(); ++it)
            environment.insert(it.key(), it.value());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZELVANOR_TEST_BIN_DIR "/zelvanor-admin"), arguments);
        EXPECT_TRUE(process.waitForStarted());
        // Closing the write channel after the input lets the tool see end of input; with empty
        // input it reads no password line at all.
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The username keeps its surrounding spaces and the full name is Arabic, so the tests can
    // check both are stored exactly as given.
    ToolRun createAdmin(const QString &phone = kPhone, const QByteArray &input = "admin-pass-1\n")
    {
        return run({"create-admin", "--username", " Boss ", "--phone", phone, "--full-name",
                    "مدير النظام"},
                   input);
    }

    // Returns nullopt on a successful sign-in and the AuthError code on a refusal. Each call
    // builds a new TempBackend on the tool's data folder, and `uid` is left empty when sign-in
    // fails.
    std::optional<identity::AuthErrorCode> signIn(const QString &email, const QString &password,
                                                  QString *uid = nullptr)
    {
        zelvanor::testing::TempBackend backend(dataDir());
        auto &app = backend.backend().createApp("check", backend.options());
        std::optional<identity::AuthErrorCode> code;
        auto task = [&]() -> QCoro::Task<QString> {
            try {
                auto signing = app.auth().signInWithEmailAndPassword(email, password);
                const identity::User user = co_await signing;
                co_return user.uid;
            } catch (const identity::AuthError &error) {
                code = error.code();
            }
            co_return QString();
        };
        const QString signedInUid = finish(task()).value_or(QString());
        if (uid)
            *uid = signedInUid;
        return code;
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(AdminTool, CreateAdminWritesTheIdentityProfileAndIndexFromAPasswordOnStandardInput)
{
    const ToolRun created = createAdmin();
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(signInAddress(kDigits))) << created.out.toStdString();

    QString uid;
    ASSERT_EQ(signIn(signInAddress(kDigits), kPassword, &uid), std::nullopt);
    // The profile document is read under the uid that sign-in returned.
    ASSERT_EQ(uid.size(), 28);

    zelvanor::testing::TempBackend backend(dataDir());
    const auto db = backend.defaultApp().database();
    const auto profile = finish(db.collection("users").document(uid).get());
    ASSERT_TRUE(profile && profile->exists);
    const AppUser user = AppUser::fromDoc(*profile);
    // The username is stored untrimmed, while the index document below is keyed "boss", the name
    // trimmed and lowercased.
    EXPECT_EQ(user.username, " Boss ");
    EXPECT_EQ(user.role, AppRole::admin);
    EXPECT_EQ(user.storeId, std::nullopt);
    EXPECT_EQ(user.fullName, "مدير النظام");
    EXPECT_EQ(user.phone, kPhone);
    EXPECT_TRUE(user.active);
    EXPECT_TRUE(user.createdAt.has_value());
    // storeId must be stored as an explicit null, not left absent.
    EXPECT_TRUE(profile->field("storeId") && profile->field("storeId")->isNull());
    EXPECT_TRUE(profile->field("createdAt")->isTimestamp());
    EXPECT_EQ(profile->field("createdBy"), docdb::Value(uid));

    const auto index = finish(db.collection("usernameIndex").document("boss").get());
    ASSERT_TRUE(index && index->exists);
    // The index holds only the digit-only phone, as its single field.
    EXPECT_EQ(index->field("phones"), docdb::Value(docdb::Array{kDigits}));
    EXPECT_EQ(index->data.size(), 1);
}

TEST_F(AdminTool, ASecondAdminWithTheSamePhoneFailsAndChangesNothing)
{
    ASSERT_EQ(createAdmin().exitCode, 0);
    // Written differently, this phone keeps the same digits, so it names the same account. The
    // tool refuses it, and the first password still works while the second does not.
    const ToolRun again = createAdmin(QStringLiteral("964 770 123 4567"), "other-pass-2\n");
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("exists already")) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(signInAddress(kDigits))) << again.err.toStdString();

    EXPECT_EQ(signIn(signInAddress(kDigits), "other-pass-2"),
              identity::AuthErrorCode::InvalidCredential);
    EXPECT_EQ(signIn(signInAddress(kDigits), kPassword), std::nullopt);
    const ToolRun listed = run({"list"});
    EXPECT_EQ(listed.out.count(signInAddress(kDigits)), 1);
}

TEST_F(AdminTool, RefusedPasswordsCreateNothing)
{
    struct Case
    {
        QByteArray input;
        const char *says;
    };
    // No input at all, a bare newline, and a five-character password are each refused with their
    // own message.
    const Case cases[] = {
        {"", "no password"},
        {"\n", "empty"},
        {"12345\n", "at least 6"},
    };
    for (const auto &c : cases) {
        const ToolRun refused = createAdmin(kPhone, c.input);
        EXPECT_EQ(refused.exitCode, 1) << c.says;
        EXPECT_TRUE(refused.err.contains(c.says)) << refused.err.toStdString();
    }
    // Every refusal left the account list empty.
    EXPECT_TRUE(run({"list"}).out.contains("No accounts yet."));
}

TEST_F(AdminTool, ListShowsEachAccountAndNeverAHash)
{
    ASSERT_EQ(createAdmin().exitCode, 0);
    ASSERT_EQ(run({"create-admin", "--username", "second", "--phone", "0780 555", "--full-name",
                   "Second"},
                  "second-pass\n")
                  .exitCode,
              0);
    QString uid;
    ASSERT_EQ(signIn(signInAddress(kDigits), kPassword, &uid), std::nullopt);

    const ToolRun listed = run({"list"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(signInAddress(kDigits)));
    // "0780 555" keeps only its digits in the address.
    EXPECT_TRUE(listed.out.contains(signInAddress("0780555")));
    EXPECT_TRUE(listed.out.contains(uid));
    EXPECT_TRUE(listed.out.contains("2 account(s)"));
    // Neither output stream may show a hash marker or any plain password.
    for (const char *secret : {"$argon2", "argon2id", "admin-pass-1", "second-pass"})
        EXPECT_FALSE(listed.out.contains(secret) || listed.err.contains(secret)) << secret;
}

TEST_F(AdminTool, ResetDisableAndEnableByPhoneOrAddress)
{
    ASSERT_EQ(createAdmin().exitCode, 0);
    const QString address = signInAddress(kDigits);

    // The account is found by its digits whatever dashes separate them.
    const ToolRun reset = run({"reset-password", "--phone", "964-770-1234567"}, "new-pass-9\n");
    ASSERT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    EXPECT_EQ(signIn(address, kPassword), identity::AuthErrorCode::InvalidCredential);
    EXPECT_EQ(signIn(address, "new-pass-9"), std::nullopt);

    // An upper-cased address still finds the account.
    ASSERT_EQ(run({"disable", "--email", address.toUpper()}).exitCode, 0);
    EXPECT_EQ(signIn(address, "new-pass-9"), identity::AuthErrorCode::UserDisabled);
    EXPECT_TRUE(run({"list"}).out.contains("disabled"));
    ASSERT_EQ(run({"enable", "--phone", kPhone}).exitCode, 0);
    EXPECT_EQ(signIn(address, "new-pass-9"), std::nullopt);

    // An unknown phone or address fails with exit code 1 and changes nothing.
    const ToolRun unknown = run({"reset-password", "--phone", "111"}, "whatever-1\n");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("no account")) << unknown.err.toStdString();
    EXPECT_EQ(run({"disable", "--email", "nobody@example.com"}).exitCode, 1);
}

TEST_F(AdminTool, UsageErrorsExitWithTwo)
{
    // No arguments, a password given as an option, and an unknown command are usage errors with
    // exit code 2, and none of them creates an account.
    for (const QStringList &arguments :
         {QStringList{},
          QStringList{"create-admin", "--username", "Boss", "--phone", kPhone, "--full-name", "N",
                      "--password", "admin-pass-1"},
          QStringList{"frobnicate"}}) {
        const ToolRun refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(refused.err.isEmpty());
    }
    EXPECT_TRUE(run({"list"}).out.contains("No accounts yet."));
}

TEST_F(AdminTool, ThePasswordKeyMovesToAnotherMachineWhereItsCopiesOpen)
{
    // This machine's key, as the console made it when it sealed a copy.
    const StoredPasswordSeal here(m_root.filePath("config/zelvanor/stored-passwords.key"));
    // The key sits under m_root's config folder, which run gives the tool as XDG_CONFIG_HOME, so
    // the tool exports this same key.
    const QString sealed = here.seal(QStringLiteral("manager-pass-1"));
    const QString moved = m_root.filePath("usb/zelvanor.key");
    const ToolRun exported = run({"export-password-key", "--to", moved});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.contains(moved)) << exported.out.toStdString();

    // The other machine: its own config folder.
    const QString elsewhere = m_root.filePath("elsewhere");
    const QString keyThere = elsewhere + "/zelvanor/stored-passwords.key";
    // Before the import, the other machine has no key that opens the copy.
    EXPECT_EQ(StoredPasswordSeal(keyThere).open(sealed), std::nullopt);
    const ToolRun imported =
        run({"import-password-key", "--from", moved}, {}, {{"XDG_CONFIG_HOME", elsewhere}});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(StoredPasswordSeal(keyThere).open(sealed), QStringLiteral("manager-pass-1"));

    // A machine with a key of its own keeps it, and says why.
    const QString third = m_root.filePath("third");
    const StoredPasswordSeal own(third + "/zelvanor/stored-passwords.key");
    const QString ownCopy = own.seal(QStringLiteral("own-pass-1"));
    // A machine that already has its own key refuses the import with exit code 1. Its own copies
    // still open, and the moved copy does not.
    const ToolRun refused =
        run({"import-password-key", "--from", moved}, {}, {{"XDG_CONFIG_HOME", third}});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("already has another password key"))
        << refused.err.toStdString();
    EXPECT_EQ(own.open(ownCopy), QStringLiteral("own-pass-1"));
    EXPECT_EQ(own.open(sealed), std::nullopt);

    // Export never overwrites a file, and needs a key to export.
    EXPECT_EQ(run({"export-password-key", "--to", moved}).exitCode, 1);
    // With no key in its config folder, the tool fails with exit code 1 and writes no file at the
    // target.
    EXPECT_EQ(run({"export-password-key", "--to", m_root.filePath("none.key")}, {},
                  {{"XDG_CONFIG_HOME", m_root.filePath("no-key")}})
                  .exitCode,
              1);
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath("none.key")));
}
