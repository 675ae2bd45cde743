/*
 * Keeps e-mail accounts, a failed-sign-in throttle and remembered sign-in sessions in a SQLite
 * file that db() opens on first use. A sign-in normalizes and checks the address, refuses a
 * throttled one, verifies the password against the stored hash, then clears failures and may
 * upgrade the hash; each wrong attempt feeds the throttle table. A remembered sign-in pairs a
 * random token in a session file with its digest in identity_sessions, and m_sessionToken holds
 * the current one so sign-out deletes the right row. Console operations find accounts by
 * normalized address and revoke sessions inside the same transaction.
 */
#include "plugins/identity/engines/embedded/account_store.h"

#include "plugins/identity/engines/embedded/account_rules.h"
#include "plugins/identity/engines/embedded/identity_schema.h"
#include "plugins/identity/engines/embedded/secrets.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>

namespace zelvanor::identity::embedded {

namespace {

Q_LOGGING_CATEGORY(lcIdentity, "zelvanor.identity")

AuthError invalidCredential()
{
    return AuthError(AuthErrorCode::InvalidCredential,
                     QStringLiteral("the address or the password is wrong"));
}

} // namespace

// Expects an address that is already normalized; the hash is stored as Latin-1 text and comes back
// as bytes.
std::optional<AccountStore::StoredAccount> AccountStore::findAccount(const QString &email)
{
    SqliteStatement find(
        db(), "SELECT uid, password_hash, disabled FROM identity_accounts WHERE email = ?");
    find.bind(email);
    if (!find.step())
        return std::nullopt;
    return StoredAccount{find.text(0), find.text(1).toLatin1(), find.integer(2) != 0};
}

AccountStore::AccountStore(EmbeddedAuthOptions options) : m_options(std::move(options)) {}

AccountStore::~AccountStore() = default;

SqliteConnection &AccountStore::db()
{
    // Opened on the first call rather than in the constructor, so building the store touches no
    // file.
    if (!m_db)
        m_db = openIdentityDatabase(m_options.databaseFile);
    return *m_db;
}

SessionFile *AccountStore::sessionFile()
{
    // Made on first use: naming it reads the file system, which is the worker's job.
    if (m_options.remembersSignIn && !m_sessionFile) {
        const QString folder = m_options.configFolder.isEmpty() ? SessionFile::defaultConfigFolder()
                                                                : m_options.configFolder;
        m_sessionFile.emplace(folder, m_options.databaseFile);
    }
    // Null when the app does not remember sign-ins; the session methods then return without doing
    // anything.
    return m_sessionFile ? &*m_sessionFile : nullptr;
}

qint64 AccountStore::now() const
{
    // A clock given in the options replaces wall time for lock periods, session and account dates.
    return m_options.clock ? m_options.clock() : QDateTime::currentMSecsSinceEpoch();
}

QString AccountStore::checkedEmail(const QString &email) const
{
    const QString normalized = normalizeEmail(email);
    if (!isWellFormedEmail(normalized))
        throw AuthError(AuthErrorCode::InvalidEmail,
                        QStringLiteral("the address is badly formatted"));
    return normalized;
}

User AccountStore::signIn(const QString &email, const QString &password)
{
    const QString address = checkedEmail(email);
    // Checked before the account lookup, so a locked address is refused even when the password is
    // right.
    checkNotThrottled(address);

    std::optional<StoredAccount> account = findAccount(address);
    if (!account) {
        // As much work as a real check, so the time taken does not tell which addresses exist.
        secrets::verifyAgainstDecoy(password);
        // An unknown address is throttled exactly as a known one is.
        recordFailure(address);
        throw invalidCredential();
    }
    const User user{account->uid, address};
    const QByteArray &hash = account->hash;
    const bool disabled = account->disabled;
    // The password is checked before the disabled flag. A wrong password on a disabled account is
    // still invalid-credential and counts as a failure; only the right password reveals
    // user-disabled, and that path records no failure.
    if (!secrets::verifyPassword(hash, password)) {
        recordFailure(address);
        throw invalidCredential();
    }
    if (disabled)
        throw AuthError(AuthErrorCode::UserDisabled, QStringLiteral("the account is disabled"));
    // Deleting the throttle row also drops the lockout count, so later lock periods start short
    // again.
    clearFailures(address);
    rehashIfNeeded(user.uid, hash, password);
    return user;
}

void AccountStore::checkNotThrottled(const QString &email)
{
    SqliteStatement read(db(),
                         "SELECT locked_until FROM identity_sign_in_throttle WHERE email = ?");
    read.bind(email);
    // Once locked_until has passed the address is free again; the row stays until it is cleared or
    // rewritten.
    if (read.step() && read.integer(0) > now())
        throw AuthError(AuthErrorCode::TooManyRequests,
                        QStringLiteral("too many failed sign-ins; try again later"));
}

void AccountStore::recordFailure(const QString &email)
{
    // The read and the rewrite of the row share one transaction, which commits only at the end.
    SqliteTransaction transaction(db());
    qint64 failures = 0;
    qint64 lockouts = 0;
    qint64 lockedUntil = 0;
    {
        SqliteStatement read(db(), "SELECT failures, lockouts, locked_until "
                                   "FROM identity_sign_in_throttle WHERE email = ?");
        read.bind(email);
        if (read.step()) {
            failures = read.integer(0);
            lockouts = read.integer(1);
            lockedUntil = read.integer(2);
        }
    }
    // Example with failuresBeforeCooldown 5, cooldownMs 30000 and maximumCooldownMs 600000: the
    // fifth failure locks for 30 s, the next five for 60 s, then 120, 240 and 480 s, then 600 s
    // each time. The shift stops at 20, and max() keeps the cap from falling below cooldownMs.
    if (++failures >= m_options.failuresBeforeCooldown) {
        const qint64 shift = std::min<qint64>(lockouts, 20);
        const qint64 cooldown =
            std::min(m_options.cooldownMs << shift,
                     std::max(m_options.maximumCooldownMs, m_options.cooldownMs));
        lockedUntil = now() + cooldown;
        ++lockouts;
        // The count starts over after each lock; attempts made while locked are refused in
        // checkNotThrottled before they can count.
        failures = 0;
    }
    SqliteStatement write(db(), "INSERT OR REPLACE INTO identity_sign_in_throttle"
                                "(email, failures, lockouts, locked_until) VALUES(?, ?, ?, ?)");
    write.bind(email).bind(failures).bind(lockouts).bind(lockedUntil).run();
    transaction.commit();
}

void AccountStore::clearFailures(const QString &email)
{
    // Removing the row resets failures, lockouts and any running lock at once.
    SqliteStatement clear(db(), "DELETE FROM identity_sign_in_throttle WHERE email = ?");
    clear.bind(email).run();
}

void AccountStore::rehashIfNeeded(const QString &uid, const QByteArray &hash,
                                  const QString &password)
{
    // Runs only after a correct password, the only time the plain password is at hand to hash
    // again.
    if (!secrets::needsRehash(hash))
        return;
    // Only over the hash just checked: a password reset in between wins.
    SqliteStatement update(db(), "UPDATE identity_accounts SET password_hash = ? "
                                 "WHERE uid = ? AND password_hash = ?");
    update.bind(QString::fromLatin1(secrets::hashPassword(password)))
        .bind(uid)
        .bind(QString::fromLatin1(hash))
        .run();
}

User AccountStore::createAccount(const QString &email, const QString &password)
{
    const QString address = checkedEmail(email);
    if (!isStrongEnough(password))
        throw AuthError(AuthErrorCode::WeakPassword,
                        QStringLiteral("the password must be 6 characters long or more"));
    // The hash is computed before the transaction is opened.
    const QByteArray hash = secrets::hashPassword(password);

    SqliteTransaction transaction(db());
    {
        // Throwing here leaves the transaction uncommitted, and nothing has been written yet.
        SqliteStatement taken(db(), "SELECT 1 FROM identity_accounts WHERE email = ?");
        taken.bind(address);
        if (taken.step())
            throw AuthError(AuthErrorCode::EmailAlreadyInUse,
                            QStringLiteral("the address is already in use by another account"));
    }
    QString uid;
    // Draws random IDs until one is unused; a clash only costs another draw.
    for (;;) {
        uid = secrets::randomUserId();
        SqliteStatement used(db(), "SELECT 1 FROM identity_accounts WHERE uid = ?");
        used.bind(uid);
        if (!used.step())
            break;
    }
    SqliteStatement insert(db(), "INSERT INTO identity_accounts(uid, email, password_hash, "
                                 "disabled, created_at) VALUES(?, ?, ?, 0, ?)");
    insert.bind(uid).bind(address).bind(QString::fromLatin1(hash)).bind(now()).run();
    transaction.commit();
    return User{uid, address};
}

std::optional<User> AccountStore::restoreSession()
{
    // The database keeps only the token's digest; the plain token lives only in the session file.
    SessionFile *file = sessionFile();
    if (!file)
        return std::nullopt;
    const std::optional<QByteArray> token = file->read();
    if (!token)
        return std::nullopt;
    std::optional<User> user;
    {
        SqliteStatement find(db(), "SELECT a.uid, a.email FROM identity_sessions s JOIN "
                                   "identity_accounts a ON a.uid = s.uid "
                                   "WHERE s.token_hash = ? AND a.disabled = 0");
        find.bind(secrets::digest(*token));
        if (find.step())
            user = User{find.text(0), find.text(1)};
    }
    if (!user) {
        // Revoked (password reset, account disabled) or from another file: forget it.
        deleteSession(*token);
        file->remove();
        return std::nullopt;
    }
    // Kept so forgetSession can delete this row without reading the file again.
    m_sessionToken = *token;
    return user;
}

void AccountStore::rememberSession(const QString &uid)
{
    SessionFile *file = sessionFile();
    if (!file)
        return;
    // Any earlier remembered sign-in of this app is dropped first, so the file holds one token.
    forgetSession();
    const QByteArray token = secrets::randomToken();
    SqliteStatement insert(db(), "INSERT INTO identity_sessions(token_hash, uid, created_at) "
                                 "VALUES(?, ?, ?)");
    // The row is inserted before the file is written; if writing fails, the row is deleted again
    // so no row is left without a token in the file.
    insert.bind(secrets::digest(token)).bind(uid).bind(now()).run();
    try {
        file->write(token);
        m_sessionToken = token;
    } catch (const AuthError &error) {
        // Signed in all the same; only the next start will not remember it.
        qCWarning(lcIdentity) << error.what();
        deleteSession(token);
    }
}

void AccountStore::forgetSession()
{
    SessionFile *file = sessionFile();
    if (!file)
        return;
    QByteArray token = m_sessionToken;
    // Without a token kept in this run, the file's token is read so its row can still be deleted.
    if (token.isEmpty())
        token = file->read().value_or(QByteArray());
    if (!token.isEmpty())
        deleteSession(token);
    // The file is removed even when no token was found.
    file->remove();
    m_sessionToken.clear();
}

void AccountStore::deleteSession(const QByteArray &token)
{
    SqliteStatement remove(db(), "DELETE FROM identity_sessions WHERE token_hash = ?");
    remove.bind(secrets::digest(token)).run();
}

void AccountStore::deleteSessionsOf(const QString &uid)
{
    SqliteStatement remove(db(), "DELETE FROM identity_sessions WHERE uid = ?");
    remove.bind(uid).run();
}

QString AccountStore::uidOf(const QString &email)
{
    SqliteStatement find(db(), "SELECT uid FROM identity_accounts WHERE email = ?");
    // Normalizes the address itself, so console callers may pass it as typed; no format check is
    // made.
    find.bind(normalizeEmail(email));
    if (!find.step())
        throw AuthError(AuthErrorCode::UserNotFound,
                        QStringLiteral("no account has the address %1").arg(normalizeEmail(email)));
    return find.text(0);
}

QList<AccountSummary> AccountStore::accounts()
{
    QList<AccountSummary> result;
    SqliteStatement list(db(), "SELECT uid, email, disabled FROM identity_accounts ORDER BY email");
    while (list.step())
        result.append({list.text(0), list.text(1), list.integer(2) != 0});
    return result;
}

void AccountStore::resetPassword(const QString &email, const QString &password)
{
    if (!isStrongEnough(password))
        throw AuthError(AuthErrorCode::WeakPassword,
                        QStringLiteral("the password must be 6 characters long or more"));
    const QByteArray hash = secrets::hashPassword(password);
    SqliteTransaction transaction(db());
    // Looked up inside the transaction; an unknown address throws user-not-found before anything
    // is changed.
    const QString uid = uidOf(email);
    SqliteStatement update(db(), "UPDATE identity_accounts SET password_hash = ? WHERE uid = ?");
    update.bind(QString::fromLatin1(hash)).bind(uid).run();
    // A new password ends every remembered sign-in and any cooling period of the account.
    deleteSessionsOf(uid);
    // The throttle is keyed by the normalized address, the same form signIn records failures
    // under.
    clearFailures(normalizeEmail(email));
    transaction.commit();
}

void AccountStore::setDisabled(const QString &email, bool disabled)
{
    SqliteTransaction transaction(db());
    const QString uid = uidOf(email);
    SqliteStatement update(db(), "UPDATE identity_accounts SET disabled = ? WHERE uid = ?");
    // Enabling an account again brings back none of the sessions that disabling deleted.
    update.bind(qint64(disabled ? 1 : 0)).bind(uid).run();
    if (disabled)
        deleteSessionsOf(uid);
    transaction.commit();
}

} // namespace zelvanor::identity::embedded
