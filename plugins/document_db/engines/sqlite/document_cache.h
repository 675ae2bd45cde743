#pragma once

#include "plugins/document_db/snapshot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace zelvanor::docdb::sqlite {

// A stored row of one collection, as read from the file.
struct StoredDocument
{
    QByteArray id; // UTF-8
    QByteArray bytes;
    Timestamp updateTime;
};

// Decoded documents kept between reads, on the worker thread. Decoding is most of a large
// read's cost and a document's data is an immutable, implicitly shared value, so every query,
// get and listener snapshot shares one decoded copy. An entry is used only while the stored
// bytes and update time are exactly the ones it was decoded from, so another process's commit
// can never be answered with a stale copy.
class DocumentCache
{
public:
    // How many stored bytes the decoded documents may stand for before the cache starts over.
    static constexpr qsizetype kDefaultCapacity = 64 * 1024 * 1024;

    explicit DocumentCache(qsizetype capacity = kDefaultCapacity) : m_capacity(capacity) {}

    // The document decoded from exactly these bytes at this time, or null.
    const DocumentSnapshot *find(const QString &parent, QByteArrayView id, QByteArrayView bytes,
                                 const Timestamp &updateTime) const;
    // Decodes the rows of `collection` (on several threads when there are many), keeps them and
    // returns them in the same order. Throws DbError for damaged bytes.
    QList<DocumentSnapshot> decodeAndKeep(const Path &collection, std::vector<StoredDocument> rows);
    // The document is gone from the file.
    void forget(const QString &parent, QByteArrayView id);
    void clear();

    qsizetype size() const { return m_count; }

private:
    struct Entry
    {
        QByteArray bytes;
        DocumentSnapshot snapshot;
    };
    void keep(QHash<QByteArray, Entry> &documents, StoredDocument row,
              const DocumentSnapshot &snapshot);

    qsizetype m_capacity;
    qsizetype m_bytes = 0;
    qsizetype m_count = 0;
    QHash<QString, QHash<QByteArray, Entry>> m_collections; // by parent path, then by id
};

} // namespace zelvanor::docdb::sqlite
