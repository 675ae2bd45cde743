#include "plugins/shared_file/file_header_check.h"

#include "plugins/shared_file/logged_commits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace zelvanor::sharedfile {

namespace {

constexpr QByteArrayView kMagic("SQLite format 3\0", 16);
constexpr qsizetype kHeaderSize = 100;

quint32 bigEndian(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

FileFault unusable(const QString &reason)
{
    return FileFault{FileFault::Kind::Unusable, reason};
}

FileFault cutShort()
{
    return unusable(QStringLiteral("the file is damaged or cut short"));
}

// What the file's own header tells: its page size (0 when the header is cut short) and how
// many pages it says the database has (0 when that count is not to be trusted).
struct HeaderFacts
{
    quint32 pageSize = 0;
    quint32 pageCount = 0;
};

HeaderFacts readHeaderFacts(const QByteArray &header)
{
    HeaderFacts facts;
    if (header.size() < kHeaderSize)
        return facts;
    facts.pageSize = bigEndian(header, 16, 2);
    if (facts.pageSize == 1)
        facts.pageSize = 65536;
    // The count is kept current only by versions that also keep "valid for" equal to the
    // change counter.
    if (bigEndian(header, 92, 4) == bigEndian(header, 24, 4))
        facts.pageCount = bigEndian(header, 28, 4);
    return facts;
}

// Every page of the database that the file lacks whole must be whole in the log's commits. A
// checkpoint writes page 1, with the grown page count, before the pages that grow the file,
// and its first write to a new file can be cut short too: after a crash, the log holds the
// rest. A file cut short any other way lacks pages the log does not hold.
std::optional<FileFault> missingPagesFault(const QString &file, qint64 fileSize,
                                           const HeaderFacts &facts)
{
    quint32 pageSize = facts.pageSize;
    const auto pagesOf = [&](qint64 bytes) { return pageSize ? bytes / pageSize : 0; };
    const auto wholePages = [&] { return qint64(pagesOf(fileSize)); };
    const auto partOfAPage = [&] { return pageSize == 0 || fileSize % pageSize != 0; };
    if (facts.pageSize && !partOfAPage() && facts.pageCount <= wholePages())
        return std::nullopt; // the common case: the log need not be read
    const LoggedCommits log = readLoggedCommits(file + QStringLiteral("-wal"));
    if (pageSize == 0)
        pageSize = log.pageSize;
    if (pageSize == 0 || (log.holdsCommits() && log.pageSize != pageSize))
        return cutShort();
    const bool logged = log.holdsCommits();
    const qint64 databasePages = logged ? log.databasePages : facts.pageCount;
    const qint64 lastPage = std::max(databasePages, (fileSize + pageSize - 1) / pageSize);
    for (qint64 page = wholePages() + 1; page <= lastPage; ++page) {
        if (!logged || !log.pages.contains(quint32(page)))
            return cutShort();
    }
    return std::nullopt;
}

} // namespace

std::optional<FileFault> headerFault(const QString &file)
{
    const QFileInfo info(file);
    const qint64 size = info.exists() ? info.size() : 0;
    if (size == 0) {
        // SQLite takes an empty file for a new database and deletes its log, commits and all.
        if (readLoggedCommits(file + QStringLiteral("-wal")).holdsCommits())
            return unusable(QStringLiteral("the file is missing or empty while its write-ahead log "
                                           "holds saved changes: starting a new database would "
                                           "delete them"));
        return std::nullopt;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return FileFault{FileFault::Kind::Unreadable,
                         QStringLiteral("cannot read the file: ") + in.errorString()};
    const QByteArray header = in.read(kHeaderSize);
    if (!kMagic.startsWith(QByteArrayView(header).first(std::min(header.size(), kMagic.size()))))
        return unusable(QStringLiteral("it is not an SQLite database"));
    const HeaderFacts facts = readHeaderFacts(header);
    if (facts.pageSize && (facts.pageSize < 512 || (facts.pageSize & (facts.pageSize - 1))))
        return unusable(QStringLiteral("it is not an SQLite database"));
    return missingPagesFault(file, size, facts);
}

std::optional<FileFault> lastingHeaderFault(const QString &file)
{
    std::optional<FileFault> fault = headerFault(file);
    for (int attempt = 0; fault && attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        fault = headerFault(file);
    }
    return fault;
}

} // namespace zelvanor::sharedfile
