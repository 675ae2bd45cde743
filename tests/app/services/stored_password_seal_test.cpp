/*
 * Checks that passwords are sealed into text beginning "sealed:v1:" followed by base64, and that
 * opening such text with the right key gives the password back. Each test uses a key file inside a
 * temporary directory. The key is written only when the first seal happens, holds 32 bytes and can
 * be read and written only by its owner. Text that is not sealed opens to itself, while sealed
 * text that cannot be opened gives no value. Exporting or importing a key never overwrites a key
 * or any other file.
 */
#include "app/services/stored_password_seal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

class StoredPasswordSealTest : public ::testing::Test
{
protected:
    // The default path is in a "keys" folder that does not exist yet, so sealing must create the
    // folder as well.
    QString keyPath(const QString &name = QStringLiteral("keys/seal.key")) const
    {
        return m_dir.filePath(name);
    }

    // The directory and all its keys are deleted when the fixture is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(StoredPasswordSealTest, SealedCopiesOpenToThePasswordAndNeverShowIt)
{
    const StoredPasswordSeal seal(keyPath());
    // The list includes the empty string and the prefix itself. A password that looks like sealed
    // text must still go through a round trip unchanged.
    for (const QString &password : {QStringLiteral("secret1"), QStringLiteral("كلمة سر ٧٧"),
                                    QString(), QStringLiteral("sealed:v1:")}) {
        const QString sealed = seal.seal(password);
        EXPECT_TRUE(sealed.startsWith("sealed:v1:"));
        EXPECT_TRUE(StoredPasswordSeal::isSealed(sealed));
        // Every string contains the empty string, so that check is skipped for the empty password.
        if (!password.isEmpty()) {
            // mid(10) removes the 10 characters of "sealed:v1:", leaving only the base64 body.
            EXPECT_FALSE(sealed.mid(10).contains(password));
        }
        EXPECT_EQ(seal.open(sealed), password);
    }
}

TEST_F(StoredPasswordSealTest, EveryWriteTakesAFreshNonce)
{
    const StoredPasswordSeal seal(keyPath());
    const QString first = seal.seal("same");
    const QString second = seal.seal("same");
    EXPECT_NE(first, second);
    const QByteArray a = QByteArray::fromBase64(first.mid(10).toLatin1());
    const QByteArray b = QByteArray::fromBase64(second.mid(10).toLatin1());
    // The first 24 decoded bytes are the nonce, and two seals of the same password must give
    // different nonces.
    EXPECT_NE(a.left(24), b.left(24));
    EXPECT_EQ(seal.open(first), "same");
    EXPECT_EQ(seal.open(second), "same");
}

TEST_F(StoredPasswordSealTest, TheKeyIsCreatedOnFirstSealOnlyAndOnlyForItsOwner)
{
    const StoredPasswordSeal seal(keyPath());
    // When no key exists, opening gives no value and does not create a key.
    EXPECT_EQ(seal.open("sealed:v1:AAAA"), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(keyPath()));

    const QString sealed = seal.seal("pw");
    const QFileInfo key(keyPath());
    ASSERT_TRUE(key.exists());
    // The key file holds exactly 32 raw bytes.
    EXPECT_EQ(key.size(), 32);
    // The User bits are masked out, and exactly read and write for the owner must be left. This
    // means the group and others have no access.
    EXPECT_EQ(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray keyBytes = [&] {
        QFile file(keyPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // The raw key bytes must not appear anywhere in the decoded sealed text.
    EXPECT_FALSE(QByteArray::fromBase64(sealed.mid(10).toLatin1()).contains(keyBytes));

    // A second seal reuses the key: the first copy still opens.
    seal.seal("other");
    // If "other" had written a new key, "pw" would no longer open.
    EXPECT_EQ(seal.open(sealed), "pw");
}

TEST_F(StoredPasswordSealTest, TextThatIsNotSealedReadsAsItStands)
{
    const StoredPasswordSeal seal(keyPath());
    // Only the exact prefix "sealed:v1:" counts as sealed. A different version, a leading space or
    // an empty string is returned as given.
    for (const QString &legacy : {QStringLiteral("123456"), QStringLiteral("sealed:v2:abc"),
                                  QStringLiteral(" sealed:v1:x"), QString()})
        EXPECT_EQ(seal.open(legacy), legacy);
    // Opening text that is not sealed never creates the key.
    EXPECT_FALSE(QFileInfo::exists(keyPath()));
}

TEST_F(StoredPasswordSealTest, ACopyThatCannotBeOpenedHasNoValue)
{
    const StoredPasswordSeal seal(keyPath());
    const QString sealed = seal.seal("pw");

    const StoredPasswordSeal otherKey(keyPath("other.key"));
    otherKey.seal("makes its own key");
    // otherKey has its own key, so it cannot open text sealed with the first key.
    EXPECT_EQ(otherKey.open(sealed), std::nullopt);

    const StoredPasswordSeal noKey(keyPath("missing.key"));
    EXPECT_EQ(noKey.open(sealed), std::nullopt);

    QString tampered = sealed;
    // Changes one base64 character near the end of the text, where it is part of the encoded
    // bytes. 'A' becomes 'B', and any other character becomes 'A'.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    for (const QString &damaged :
         {tampered, sealed.left(20), QString("sealed:v1:***"), QString("sealed:v1:")})
        EXPECT_EQ(seal.open(damaged), std::nullopt) << damaged.toStdString();
}

TEST_F(StoredPasswordSealTest, ADamagedKeyFileIsNeverReplaced)
{
    QDir().mkpath(m_dir.filePath("keys"));
    QFile file(keyPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five bytes is not a valid key, but the file is there.
    file.write("short");
    file.close();
    const StoredPasswordSeal seal(keyPath());
    EXPECT_THROW(seal.seal("pw"), SealError);
    // The bad file is left as it was: still 5 bytes, not replaced by a new key.
    EXPECT_EQ(QFileInfo(keyPath()).size(), 5);
    EXPECT_EQ(seal.open("sealed:v1:AAAA"), std::nullopt);
}

TEST_F(StoredPasswordSealTest, TheDeploymentCanNameTheKeyFile)
{
    // The environment variable belongs to the whole process. It is saved here and put back at the
    // end.
    const QByteArray saved = qgetenv("ZELVANOR_PASSWORD_KEY_FILE");
    qputenv("ZELVANOR_PASSWORD_KEY_FILE", keyPath("deployed.key").toUtf8());
    EXPECT_EQ(StoredPasswordSeal::defaultKeyFile(), keyPath("deployed.key"));
    qunsetenv("ZELVANOR_PASSWORD_KEY_FILE");
    // With the variable unset, the default file name is stored-passwords.key.
    EXPECT_TRUE(StoredPasswordSeal::defaultKeyFile().endsWith("/stored-passwords.key"));
    // An empty saved value cannot be told apart from an unset one, so in that case the variable
    // stays unset.
    if (!saved.isEmpty())
        qputenv("ZELVANOR_PASSWORD_KEY_FILE", saved);
}

TEST_F(StoredPasswordSealTest, AKeyExportedAndImportedOpensTheCopiesOnAnotherMachine)
{
    const StoredPasswordSeal here(keyPath("here/seal.key"));
    const QString sealed = here.seal("pw-1");
    // Export creates the missing "usb" folder, and the copy is readable and writable by its owner
    // only.
    here.exportKey(keyPath("usb/moved.key"));
    EXPECT_EQ(QFileInfo(keyPath("usb/moved.key")).permissions() &
                  ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    const StoredPasswordSeal there(keyPath("there/seal.key"));
    // Before the import, "there" has no key and cannot open text sealed here.
    EXPECT_EQ(there.open(sealed), std::nullopt);
    there.importKey(keyPath("usb/moved.key"));
    EXPECT_EQ(QFileInfo(keyPath("there/seal.key")).permissions() &
                  ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(there.open(sealed), "pw-1");
    // From then on both machines seal and open alike.
    EXPECT_EQ(here.open(there.seal("pw-2")), "pw-2");
    // The same key once more changes nothing.
    there.importKey(keyPath("usb/moved.key"));
    EXPECT_EQ(there.open(sealed), "pw-1");
}

TEST_F(StoredPasswordSealTest, MovingTheKeyNeverReplacesAKeyOrAFile)
{
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };
    const StoredPasswordSeal here(keyPath("here/seal.key"));
    const StoredPasswordSeal noKeyYet(keyPath("empty/seal.key"));
    // With no key to export, export throws and creates no file.
    EXPECT_THROW(noKeyYet.exportKey(keyPath("out.key")), SealError);
    EXPECT_FALSE(QFileInfo::exists(keyPath("out.key")));

    const QString sealed = here.seal("pw");
    QDir().mkpath(m_dir.filePath("usb"));
    QFile taken(keyPath("usb/taken"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone's file");
    taken.close();
    // Export refuses to write over an existing file, and that file's contents stay the same.
    EXPECT_THROW(here.exportKey(keyPath("usb/taken")), SealError);
    EXPECT_EQ(bytesOf(keyPath("usb/taken")), "someone's file");

    // No key in the file, or no file: nothing is made.
    for (const QString &source : {keyPath("usb/taken"), keyPath("usb/absent")}) {
        EXPECT_THROW(noKeyYet.importKey(source), SealError) << source.toStdString();
        EXPECT_FALSE(QFileInfo::exists(keyPath("empty/seal.key")));
    }

    // Another machine's key never replaces this one's: its copies keep opening.
    const StoredPasswordSeal other(keyPath("other/seal.key"));
    other.seal("makes its own key");
    other.exportKey(keyPath("usb/other.key"));
    const QByteArray before = bytesOf(keyPath("here/seal.key"));
    // A seal that already has a key rejects a different key, and its file keeps the same bytes.
    EXPECT_THROW(here.importKey(keyPath("usb/other.key")), SealError);
    EXPECT_EQ(bytesOf(keyPath("here/seal.key")), before);
    EXPECT_EQ(here.open(sealed), "pw");
}
