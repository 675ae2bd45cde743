/*
 * Builds and checks slash-separated paths: parse splits text, fromSegments checks every segment
 * before storing the list, and child checks only the segment it adds. parent and isDirectChildOf
 * work on the segment list alone, and autoId makes random ids.
 */
#include "plugins/document_db/path.h"

#include "plugins/document_db/error.h"

#include <QRandomGenerator>

namespace zelvanor::docdb {

void Path::validateSegment(const QString &segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..") ||
        segment.contains(QLatin1Char('/')))
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("invalid path segment \"%1\"").arg(segment));
}

Path Path::parse(const QString &text)
{
    if (text.isEmpty())
        throw DbError(ErrorCode::InvalidArgument, QStringLiteral("empty path"));
    // Splitting keeps empty parts, so a leading, trailing or doubled slash yields an empty segment
    // that validation rejects.
    return fromSegments(text.split(QLatin1Char('/')));
}

Path Path::fromSegments(QStringList segments)
{
    for (const QString &segment : segments)
        validateSegment(segment);
    Path path;
    path.m_segments = std::move(segments);
    return path;
}

Path Path::parent() const
{
    Path path;
    // The length is clamped at zero, so the parent of an empty path is itself empty.
    path.m_segments = m_segments.mid(0, qMax(0, m_segments.size() - 1));
    return path;
}

Path Path::child(const QString &segment) const
{
    validateSegment(segment);
    Path path = *this;
    path.m_segments.append(segment);
    return path;
}

bool Path::isDirectChildOf(const Path &collection) const
{
    return m_segments.size() == collection.m_segments.size() + 1 &&
           std::equal(collection.m_segments.cbegin(), collection.m_segments.cend(),
                      m_segments.cbegin());
}

QString autoId()
{
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    id.reserve(20);
    auto *random = QRandomGenerator::system();
    for (int i = 0; i < 20; ++i)
        id.append(QLatin1Char(kAlphabet[random->bounded(62)]));
    return id;
}

} // namespace zelvanor::docdb
