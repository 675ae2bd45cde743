#pragma once

#include <QString>
#include <QStringList>

namespace zelvanor::docdb {

// A slash-separated resource path: an odd number of segments names a collection,
// an even number a document ("stores/abc/products/p1").
class Path
{
public:
    Path() = default;
    // Throws DbError(InvalidArgument) for an empty segment, ".", "..", or a malformed path.
    static Path parse(const QString &text);
    static Path fromSegments(QStringList segments);

    const QStringList &segments() const { return m_segments; }
    bool isEmpty() const { return m_segments.isEmpty(); }
    bool isCollection() const { return m_segments.size() % 2 == 1; }
    bool isDocument() const { return !m_segments.isEmpty() && m_segments.size() % 2 == 0; }
    QString lastSegment() const { return m_segments.isEmpty() ? QString() : m_segments.last(); }
    Path parent() const;
    Path child(const QString &segment) const; // validates the segment
    QString toString() const { return m_segments.join(QLatin1Char('/')); }
    // Whether this is a document directly inside the collection path `collection`.
    bool isDirectChildOf(const Path &collection) const;

    bool operator==(const Path &) const = default;

    // An id that is not empty, not "." or "..", and holds no "/".
    static void validateSegment(const QString &segment);

private:
    QStringList m_segments;
};

// 20 characters from [A-Za-z0-9], from the system's cryptographic random source.
QString autoId();

} // namespace zelvanor::docdb
