/*
 * Keeps one remembered-sign-in token per database, in a file under the config folder. The file
 * name is the hex form of the first 16 bytes of the digest of the database's canonical path. read
 * accepts only a token of exactly 64 characters. write replaces the file atomically through a
 * temporary file created with mode 0600.
 */
#include "plugins/identity/engines/embedded/session_file.h"

#include "plugins/identity/auth.h"
#include "plugins/identity/engines/embedded/secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvanor::identity::embedded {

namespace {

// This equals the length of randomToken's hex output, 32 bytes as 64 characters.
constexpr qint64 kTokenLength = 64;

QString canonicalDatabasePath(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    // Only the folder is canonicalised, so the database file itself need not exist yet; if the
    // folder cannot be resolved, the plain absolute path is used instead.
    const QString canonicalFolder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return canonicalFolder.isEmpty() ? info.absoluteFilePath()
                                     : QDir(canonicalFolder).filePath(info.fileName());
}

[[noreturn]] void fail(const QString &what, const QString &path)
{
    throw AuthError(AuthErrorCode::Internal,
                    QStringLiteral("cannot %1 the session file %2: %3")
                        .arg(what, path, QString::fromLocal8Bit(strerror(errno))));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

SessionFile::SessionFile(const QString &configFolder, const QString &databaseFile)
{
    const QByteArray key = secrets::digest(canonicalDatabasePath(databaseFile).toUtf8());
    m_path = QDir(configFolder)
                 .filePath(QStringLiteral("identity-sessions/%1.session")
                               .arg(QString::fromLatin1(key.left(16).toHex())));
}

QString SessionFile::defaultConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

std::optional<QByteArray> SessionFile::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the expected length is read, so longer content still fails the size check;
    // trimmed() drops a trailing newline.
    const QByteArray token = file.read(kTokenLength + 1).trimmed();
    if (token.size() != kTokenLength)
        return std::nullopt;
    return token;
}

void SessionFile::write(const QByteArray &token) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("create the folder of"), m_path);
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    // Written beside the file, then renamed over it: never a half-written token.
    const QByteArray temporary = QFile::encodeName(m_path + QStringLiteral(".tmp"));
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(QStringLiteral("create"), m_path);
    // fchmod sets exactly 0600 whatever the umask removed, and fsync puts the bytes on disk before
    // the rename makes them visible.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, token) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0) {
        ::unlink(temporary.constData());
        fail(QStringLiteral("write"), m_path);
    }
}

void SessionFile::remove() const
{
    // A missing file is not treated as an error.
    QFile::remove(m_path);
}

} // namespace zelvanor::identity::embedded
