/*
 * Seals and opens password copies with libsodium's secretbox, under a single key kept in a local
 * file. seal reads the key or creates it, then returns kPrefix followed by the base64 of the nonce
 * and the boxed text. open reverses this: text without the prefix comes back unchanged, and any
 * failure to decode, read the key or authenticate gives nullopt. exportKey and importKey copy the
 * key between files through writeNewKeyFile, which only creates files and never overwrites one.
 * Each public call starts libsodium first, and every key in memory lives in a Key that wipes its
 * bytes when it leaves scope.
 */
#include "app/services/stored_password_seal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <array>

namespace zelvanor {

namespace {

// isSealed tests only for this prefix, and open strips exactly its length before decoding the
// base64.
constexpr QLatin1StringView kPrefix("sealed:v1:");

// The key bytes, wiped when they go out of scope.
class Key
{
public:
    Key() = default;
    // Copying is deleted so the key bytes exist in one object only, the one whose destructor wipes
    // them.
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    ~Key() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    unsigned char *data() { return m_bytes.data(); }
    const unsigned char *data() const { return m_bytes.data(); }
    static constexpr qint64 size() { return crypto_secretbox_KEYBYTES; }

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> m_bytes{};
};

// Called at the start of every public operation; sodium_init tolerates repeated calls and fails
// only with a negative result.
void initSodium()
{
    if (sodium_init() < 0)
        throw SealError("the cryptography library cannot start");
}

// False when the file does not exist; throws when it exists but is no key.
bool readKey(const QString &path, Key &key)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw SealError("cannot read the password key file " + path.toStdString());
    // The file must hold exactly the key size. A shorter file fails the read count, and a longer
    // one fails atEnd, so both are reported as damaged.
    const qint64 read = file.read(reinterpret_cast<char *>(key.data()), Key::size());
    if (read != Key::size() || !file.atEnd())
        throw SealError("the password key file " + path.toStdString() + " is damaged");
    return true;
}

// Writes `key` to `path`, which must not exist yet: never replaces a key another process just
// wrote, and the mode is set at creation. False when the file already exists.
bool writeNewKeyFile(const QString &path, const Key &key)
{
    const QFileInfo info(path);
    // Missing parent folders are created, so a key can be placed in a config folder that does not
    // exist yet.
    if (!QDir().mkpath(info.absolutePath()))
        throw SealError("cannot create the folder of " + path.toStdString());
    QFile file(path);
    // NewOnly makes the open fail when the file already exists. Checking exists afterwards
    // separates that case (false) from any other failure (throw), and the owner-only permissions
    // apply from creation.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (file.exists())
            return false;
        throw SealError("cannot create the key file " + path.toStdString());
    }
    const bool written =
        file.write(reinterpret_cast<const char *>(key.data()), Key::size()) == Key::size() &&
        file.flush();
    file.close();
    if (!written) {
        // The partial file is removed so a later readKey does not hit a damaged key and createKey
        // can try again.
        file.remove();
        throw SealError("cannot write the key file " + path.toStdString());
    }
    return true;
}

void createKey(const QString &path, Key &key)
{
    crypto_secretbox_keygen(key.data());
    // When another process created the file first, the generated key is dropped and the one on
    // disk is read into `key`. An error is raised only if that file vanished in between.
    if (!writeNewKeyFile(path, key) && !readKey(path, key))
        throw SealError("cannot create the password key file " + path.toStdString());
}

} // namespace

StoredPasswordSeal::StoredPasswordSeal(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString StoredPasswordSeal::defaultKeyFile()
{
    const QString configured = qEnvironmentVariable("ZELVANOR_PASSWORD_KEY_FILE");
    if (!configured.isEmpty())
        return configured;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("stored-passwords.key"));
}

bool StoredPasswordSeal::isSealed(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString StoredPasswordSeal::seal(const QString &password) const
{
    initSodium();
    Key key;
    if (!readKey(m_keyFile, key))
        createKey(m_keyFile, key);

    // The UTF-8 bytes are wiped once boxed.
    QByteArray plain = password.toUtf8();
    // Layout: nonce, then MAC, then cipher text. A 5-byte password gives 24 + 16 + 5 = 45 bytes.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // A fresh random nonce per call means sealing the same password twice gives different text.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), plain.size(),
                          nonce, key.data());
    sodium_memzero(plain.data(), plain.size());
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return kPrefix + QString::fromLatin1(box.toBase64());
}

std::optional<QString> StoredPasswordSeal::open(const QString &stored) const
{
    if (!isSealed(stored))
        return stored;
    initSodium();
    // With AbortOnBase64DecodingErrors, a stray character fails the decode instead of being
    // skipped.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &box = decoded.decoded;
    // Anything shorter than a nonce plus a MAC cannot be a box. An empty password seals to exactly
    // that length and still passes.
    if (!decoded || box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;

    Key key;
    // Unlike seal, a missing, unreadable or damaged key file gives nullopt here rather than an
    // error.
    try {
        if (!readKey(m_keyFile, key))
            return std::nullopt;
    } catch (const SealError &) {
        return std::nullopt;
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    // cipherSize still includes the MAC, so the plain text is MACBYTES shorter.
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // This fails when the key differs or any byte was altered, because the MAC check then does not
    // match.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), cipher,
                                   cipherSize, nonce, key.data()) != 0)
        return std::nullopt;
    QString password = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), plain.size());
    return password;
}

void StoredPasswordSeal::exportKey(const QString &destination) const
{
    initSodium();
    Key key;
    // Export never creates a key; only seal does.
    if (!readKey(m_keyFile, key))
        throw SealError("there is no password key on this machine yet (" + m_keyFile.toStdString() +
                        "): it is made when the first copy is sealed");
    if (!writeNewKeyFile(destination, key))
        throw SealError(destination.toStdString() + " already exists; name a new file");
}

void StoredPasswordSeal::importKey(const QString &source) const
{
    initSodium();
    Key imported;
    if (!readKey(source, imported))
        throw SealError("there is no file " + source.toStdString());
    Key present;
    if (readKey(m_keyFile, present)) {
        // Importing the key already in place does nothing; sodium_memcmp compares the bytes in
        // constant time.
        if (sodium_memcmp(present.data(), imported.data(), Key::size()) == 0)
            return;
        throw SealError("this machine already has another password key, " +
                        m_keyFile.toStdString() +
                        ": the copies sealed under it would no longer open. Move it away first "
                        "if it is no longer wanted");
    }
    // If a key file appeared between the check and the write, it is accepted only when it holds
    // the same key.
    if (!writeNewKeyFile(m_keyFile, imported) &&
        !(readKey(m_keyFile, present) &&
          sodium_memcmp(present.data(), imported.data(), Key::size()) == 0))
        throw SealError("another password key was made at " + m_keyFile.toStdString() +
                        " meanwhile");
}

} // namespace zelvanor
