/*
 * Tests how the account service keeps a sealed copy of a shop manager's password in the shop's
 * adminSecrets document. It checks that getStoredPassword gives the copy back and that
 * updateStoredPassword rewrites it. SetUp signs in the administrator and creates one manager
 * account, whose id every test uses as m_shop. storedText reads the raw stored field past the
 * service, so each test can compare the stored form with what the service returns. The cases cover
 * copies written in the clear, copies sealed under another key file, absent documents and fields,
 * and a key path that cannot be used, where nothing may be written.
 */
#include "tests/app/services/accounts_fixture.h"

#include "app/services/stored_password_seal.h"
#include "app/widgets/bidi_text.h"

#include <QDir>
#include <QFile>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

// Fixture with one administrator and one freshly created manager account.
class AuthServiceStoredPasswordTest : public AccountsTest
{
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // The administrator must be signed in first, because createManagerAccount takes the
        // administrator's id as its first argument.
        m_admin = signInAdmin();
        m_shop = run(m_service->createManagerAccount(m_admin, "s", "o", "ali", "0770", "",
                                                     secret("first-Secret-1")));
    }

    // Reads the "password" field exactly as stored, without going through the service, so a sealed
    // copy shows in its sealed form.
    QString storedText() { return getDoc("adminSecrets/" + m_shop).data["password"].stringValue(); }

    QString m_admin;
    QString m_shop;
};

} // namespace

TEST_F(AuthServiceStoredPasswordTest, TheCopyIsSealedAndReadBack)
{
    EXPECT_EQ(run(m_service->getStoredPassword(m_shop)), "first-Secret-1");
    const QString first = storedText();
    run(m_service->updateStoredPassword(m_shop, secret("كلمة-جديدة-2")));
    EXPECT_EQ(run(m_service->getStoredPassword(m_shop)), "كلمة-جديدة-2");
    const QString second = storedText();
    // The same text is written twice, so any change in the stored form comes from the seal itself
    // and not from the input.
    run(m_service->updateStoredPassword(m_shop, "كلمة-جديدة-2"));
    EXPECT_NE(storedText(), second); // a fresh nonce for every write
    EXPECT_NE(first, second);
    // The document keeps nothing beside the sealed field: no key, nonce or clear copy is stored in
    // extra fields.
    EXPECT_EQ(getDoc("adminSecrets/" + m_shop).data.keys(), QStringList({"password"}));
    // Editing the copy leaves the real password alone.
    run(m_service->logout());
    run(m_service->loginWithUsername("ali", "first-Secret-1"));
    EXPECT_EQ(signedInUid(), m_shop);
}

TEST_F(AuthServiceStoredPasswordTest, TheStoredFilesNeverHoldAPasswordOrTheKey)
{
    run(m_service->updateStoredPassword(m_shop, secret("second-Secret-2")));
    run(m_service->createEmployeeAccount(m_shop, "e", "e", "0781", secret("third-Secret-3")));
    QFile key(m_backend->keyFile());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // Masking the group and other read/write bits must leave no permission at all, so only the
    // owner can read or write the key.
    EXPECT_EQ(key.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const QByteArray keyBytes = key.readAll();
    // The key is 32 raw bytes, and the raw, Base64 and hex forms of those bytes are all checked
    // against the files under m_secrets.
    ASSERT_EQ(keyBytes.size(), 32);
    expectNoSecretOnDisk(m_secrets, {keyBytes, keyBytes.toBase64(), keyBytes.toHex()});
}

TEST_F(AuthServiceStoredPasswordTest, ACopyWrittenInTheClearIsShownThenSealedOnItsNextUpdate)
{
    // A plain string written straight into the document stands for a copy from before sealing.
    setDoc("adminSecrets/" + m_shop, {{"password", "legacy-123"}});
    EXPECT_EQ(run(m_service->getStoredPassword(m_shop)), "legacy-123");
    EXPECT_EQ(storedText(), "legacy-123"); // reading changes nothing
    run(m_service->updateStoredPassword(m_shop, "legacy-123"));
    // Only an update seals the clear copy, and the sealed copy still reads back as the same text.
    EXPECT_TRUE(StoredPasswordSeal::isSealed(storedText()));
    EXPECT_EQ(run(m_service->getStoredPassword(m_shop)), "legacy-123");
}

TEST_F(AuthServiceStoredPasswordTest, ACopyThatCannotBeOpenedHereIsToldFromAMissingOne)
{
    // This copy is sealed with a seal bound to a different key file, so the shop's own key cannot
    // open it.
    setDoc("adminSecrets/other",
           {{"password",
             StoredPasswordSeal(m_backend->dataDir() + "/other.key").seal("for another machine")}});
    // Such a copy raises SealedCopyUnopenable instead of being reported as absent.
    EXPECT_THROW(run(m_service->getStoredPassword("other")), SealedCopyUnopenable);
    // An empty document, a null field and a missing document all count as having no copy, and all
    // three give nullopt.
    setDoc("adminSecrets/empty", {});
    EXPECT_EQ(run(m_service->getStoredPassword("empty")), std::nullopt);
    setDoc("adminSecrets/null", {{"password", docdb::Value()}});
    EXPECT_EQ(run(m_service->getStoredPassword("null")), std::nullopt);
    EXPECT_EQ(run(m_service->getStoredPassword("missing")), std::nullopt);

    // Without its key file the shop's own copy cannot be opened either.
    ASSERT_TRUE(QFile::remove(m_backend->keyFile()));
    EXPECT_THROW(run(m_service->getStoredPassword(m_shop)), SealedCopyUnopenable);
}

TEST_F(AuthServiceStoredPasswordTest, AKeyFileThatCannotBeUsedFailsInArabicBeforeAnythingIsWritten)
{
    // A folder where the key file should be: it can be neither read nor written.
    ASSERT_TRUE(QFile::remove(m_backend->keyFile()));
    // A directory at the key file's path makes the key impossible to read or create.
    ASSERT_TRUE(QDir().mkpath(m_backend->keyFile()));
    // The counts and the stored copy are taken first, so the checks below can show that the failed
    // calls changed nothing.
    const qsizetype stores = countOf("stores");
    const qsizetype users = countOf("users");
    const QString copy = storedText();
    // The expected failure is an Arabic sentence that ends with the key file's path as returned by
    // leftToRightRun.
    const std::string expected =
        (QStringLiteral("ملف مفتاح الرموز المخزّنة ما ينقرا أو ما ينكتب على هذا الجهاز، فما "
                        "انحفظ أي شي. راجع الملف: ") +
         leftToRightRun(m_backend->keyFile()))
            .toStdString();
    EXPECT_EQ(failureOf(m_service->createManagerAccount(m_admin, "s2", "o2", "sami", "0781", "",
                                                        "second-Secret-2")),
              expected);
    // An update of the stored password fails with the same text as account creation.
    EXPECT_EQ(failureOf(m_service->updateStoredPassword(m_shop, "third-Secret-3")), expected);
    EXPECT_EQ(countOf("stores"), stores);
    EXPECT_EQ(countOf("users"), users);
    EXPECT_EQ(storedText(), copy);

    // No sign-in identity was made either: with the key mended, the same phone is free.
    ASSERT_TRUE(QDir().rmdir(m_backend->keyFile()));
    // failureOf gives "no failure" when the call succeeds, so this shows the failed attempt left
    // phone "0781" unused.
    EXPECT_EQ(failureOf(m_service->createManagerAccount(m_admin, "s2", "o2", "sami", "0781", "",
                                                        "second-Secret-2")),
              "no failure");
}
