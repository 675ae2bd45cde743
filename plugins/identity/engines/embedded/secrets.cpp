/*
 * Wraps libsodium for password hashing and verification, decoy checks, random user ids and tokens,
 * and BLAKE2b digests. Every entry point first makes sure libsodium has started. Password text is
 * copied to UTF-8 inside a SecretBytes, which zeroes that copy when the function returns.
 */
#include "plugins/identity/engines/embedded/secrets.h"

#include "plugins/identity/auth.h"

#include <sodium.h>

namespace zelvanor::identity::embedded::secrets {

namespace {

void ensureSodium()
{
    // As a function-local static, sodium_init runs once across threads; a failure is remembered,
    // so every later call throws as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AuthError(AuthErrorCode::Internal, QStringLiteral("libsodium cannot start"));
}

// Wipes the UTF-8 copy of a password when it goes out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

const QByteArray &decoyHash()
{
    // Built once on first use by hashing a random password that is never kept, so a check against
    // it costs the same hashing work as a real one.
    static const QByteArray hash = [] {
        QByteArray random(32, Qt::Uninitialized);
        randombytes_buf(random.data(), size_t(random.size()));
        return hashPassword(QString::fromLatin1(random.toHex()));
    }();
    return hash;
}

} // namespace

QByteArray hashPassword(const QString &password)
{
    ensureSodium();
    const SecretBytes secret(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AuthError(AuthErrorCode::Internal,
                        QStringLiteral("out of memory hashing a password"));
    // crypto_pwhash_str writes a NUL-terminated string, so the QByteArray ends at the terminator.
    return QByteArray(hash);
}

bool verifyPassword(const QByteArray &hash, const QString &password)
{
    ensureSodium();
    const SecretBytes secret(password);
    // Zero means a match; a mismatch or a malformed hash gives false.
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

bool needsRehash(const QByteArray &hash)
{
    ensureSodium();
    return crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

void verifyAgainstDecoy(const QString &password)
{
    // The result is ignored: the call is made only for the work it costs.
    verifyPassword(decoyHash(), password);
}

QString randomUserId()
{
    ensureSodium();
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    id.reserve(28);
    for (int i = 0; i < 28; ++i)
        id.append(QLatin1Char(kAlphabet[randombytes_uniform(sizeof(kAlphabet) - 1)]));
    return id;
}

QByteArray randomToken()
{
    ensureSodium();
    QByteArray token(32, Qt::Uninitialized);
    randombytes_buf(token.data(), size_t(token.size()));
    const QByteArray hex = token.toHex();
    // The raw bytes are wiped once encoded; callers keep only the 64-character hex form.
    sodium_memzero(token.data(), size_t(token.size()));
    return hex;
}

QByteArray digest(const QByteArray &bytes)
{
    ensureSodium();
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    return out;
}

} // namespace zelvanor::identity::embedded::secrets
