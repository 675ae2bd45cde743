/*
 * Reads a SQLite write-ahead log without SQLite to learn which pages its committed frames hold.
 * The header must carry one of the two magic values, a valid page size and a matching checksum.
 * Frames are then read in order, extending the same running checksum. Reading stops at the first
 * frame that is short, has other salts, fails its checksum or names page 0.
 */
#include "plugins/shared_file/logged_commits.h"

#include <QByteArray>
#include <QFile>

namespace zelvanor::sharedfile {

namespace {

constexpr qsizetype kLogHeaderSize = 32;
constexpr qsizetype kFrameHeaderSize = 24;
constexpr quint32 kMagicLittleEndianSums = 0x377f0682;
constexpr quint32 kMagicBigEndianSums = 0x377f0683;

quint32 bigEndian32(const char *bytes)
{
    return (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) |
           (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
}

quint32 littleEndian32(const char *bytes)
{
    return (quint32(quint8(bytes[3])) << 24) | (quint32(quint8(bytes[2])) << 16) |
           (quint32(quint8(bytes[1])) << 8) | quint32(quint8(bytes[0]));
}

// The log's running checksum: pairs of 32-bit words, in the byte order its magic names.
struct Checksum
{
    bool bigEndianWords = false;
    quint32 first = 0;
    quint32 second = 0;

    void add(const char *bytes, qsizetype size)
    {
        // Words are taken eight bytes at a time, and a tail shorter than eight is ignored. Every
        // size passed here (24, 8 and a power-of-two page size) is a multiple of eight.
        for (qsizetype i = 0; i + 8 <= size; i += 8) {
            const quint32 a = bigEndianWords ? bigEndian32(bytes + i) : littleEndian32(bytes + i);
            const quint32 b =
                bigEndianWords ? bigEndian32(bytes + i + 4) : littleEndian32(bytes + i + 4);
            first += a + second;
            second += b + first;
        }
    }
    bool matches(const char *stored) const
    {
        return bigEndian32(stored) == first && bigEndian32(stored + 4) == second;
    }
};

bool validPageSize(quint32 size)
{
    // A power of two from 512 to 65536: 4096 & 4095 is 0, while 3000 & 2999 is not.
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

} // namespace

LoggedCommits readLoggedCommits(const QString &logFile)
{
    LoggedCommits result;
    QFile in(logFile);
    if (!in.open(QIODevice::ReadOnly))
        return result;
    const QByteArray header = in.read(kLogHeaderSize);
    if (header.size() < kLogHeaderSize)
        return result;
    const quint32 magic = bigEndian32(header.constData());
    const quint32 pageSize = bigEndian32(header.constData() + 8);
    if ((magic != kMagicLittleEndianSums && magic != kMagicBigEndianSums) ||
        !validPageSize(pageSize))
        return result;
    Checksum sum{magic == kMagicBigEndianSums};
    // The header's first 24 bytes seed the running sum, and every frame then extends it. So a
    // frame checks out only when read in the log's order after all the frames before it.
    sum.add(header.constData(), 24);
    if (!sum.matches(header.constData() + 24))
        return result;
    result.pageSize = pageSize;

    // Frames after the last commit belong to a transaction that never finished.
    QSet<quint32> pending;
    for (;;) {
        // One frame is its 24-byte header followed by a whole page: 4120 bytes for 4096-byte
        // pages.
        const QByteArray frame = in.read(kFrameHeaderSize + pageSize);
        if (frame.size() < kFrameHeaderSize + qsizetype(pageSize))
            break;
        const char *bytes = frame.constData();
        // A frame left from before the log last started over carries the older salts.
        if (frame.mid(8, 8) != header.mid(16, 8))
            break;
        sum.add(bytes, 8);
        sum.add(bytes + kFrameHeaderSize, pageSize);
        if (!sum.matches(bytes + 16))
            break;
        const quint32 page = bigEndian32(bytes);
        const quint32 pagesAfterCommit = bigEndian32(bytes + 4);
        if (page == 0)
            break;
        pending.insert(page);
        // A nonzero database size marks a commit frame. Frames for pages 3 and 5, then a commit
        // frame for page 7 with size 9, give pages {3, 5, 7} and databasePages 9. Later frames
        // that never reach a commit stay pending and are dropped.
        if (pagesAfterCommit > 0) {
            result.pages.unite(pending);
            pending.clear();
            result.databasePages = pagesAfterCommit;
        }
    }
    return result;
}

} // namespace zelvanor::sharedfile
