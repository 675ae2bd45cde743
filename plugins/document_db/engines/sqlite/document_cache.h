#pragma once

#include "plugins/document_db/engines/sqlite/decode_pipeline.h"
#include "plugins/document_db/engines/sqlite/field_index.h"
#include "plugins/document_db/snapshot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace zelvanor::docdb::sqlite {

// Decoded documents kept between reads, on the worker thread. Decoding is most of a large
// read's cost and a document's data is an immutable, implicitly shared value, so every query,
// get and listener snapshot shares one decoded copy. An entry is used only while the stored
// row has the update time, the length and the hash of the bytes it was decoded from, so
// another process's commit (which writes its own update time) is never answered with a stale
// copy. The bytes themselves are not kept: they would cost as much again as the file's rows.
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
    // Keeps what a pipeline decoded from `collection` and returns its documents.
    QList<DocumentSnapshot> keep(const Path &collection, DecodePipeline::Result decoded);
    // Keeps one document: its stored row and the snapshot those bytes decode to.
    void keepDecoded(const QString &parent, StoredDocument row, const DocumentSnapshot &snapshot);
    // The document is gone from the file.
    void forget(const QString &parent, QByteArrayView id);
    void clear();

    qsizetype size() const { return m_count; }
    // Moves on whenever the cache starts over, so whoever relies on what it holds can tell.
    quint64 generation() const { return m_generation; }
    bool contains(const QString &parent, QByteArrayView id) const
    {
        const auto collection = m_collections.constFind(parent);
        return collection != m_collections.cend() &&
               collection->contains(QByteArray::fromRawData(id.data(), id.size()));
    }
    qsizetype countIn(const QString &parent) const
    {
        const auto collection = m_collections.constFind(parent);
        return collection == m_collections.cend() ? 0 : collection->size();
    }
    const DocumentSnapshot *document(const QString &parent, const QByteArray &id) const
    {
        const auto collection = m_collections.constFind(parent);
        if (collection == m_collections.cend())
            return nullptr;
        const auto entry = collection->constFind(id);
        return entry == collection->cend() ? nullptr : &entry->snapshot;
    }
    // The kept documents whose field holds a value equal to `value` (one the index holds),
    // indexing the field first if needed; null when there are none.
    const CollectionFieldIndex::Ids *idsWith(const QString &parent, const QString &field,
                                             const Value &value);
    // Calls visit(const DocumentSnapshot &) for every kept document of the collection.
    template<typename Visit>
    void forEachIn(const QString &parent, Visit visit) const
    {
        const auto collection = m_collections.constFind(parent);
        if (collection == m_collections.cend())
            return;
        for (const Entry &entry : *collection)
            visit(entry.snapshot);
    }

private:
    // What an entry was decoded from.
    struct StoredForm
    {
        qsizetype size = 0;
        size_t hash = 0;

        static StoredForm of(QByteArrayView bytes);
        bool operator==(const StoredForm &) const = default;
    };
    struct Entry
    {
        StoredForm stored;
        DocumentSnapshot snapshot;
    };
    // Where rows of one collection go, looked up once for all of them.
    struct Target
    {
        QString parent;
        QHash<QByteArray, Entry> *kept = nullptr; // null until the first row, and after a clear
        CollectionFieldIndex *index = nullptr; // looked up with `kept`
    };
    void keepRow(Target &target, StoredDocument row, const DocumentSnapshot &snapshot,
                 size_t rowsLeft);
    // Every change to the kept documents goes through keepOne, forget or clear: the field
    // indexes follow them there.
    void keepOne(QHash<QByteArray, Entry> &documents, CollectionFieldIndex *index,
                 StoredDocument row, const DocumentSnapshot &snapshot);

    qsizetype m_capacity;
    qsizetype m_bytes = 0;
    qsizetype m_count = 0;
    quint64 m_generation = 0;
    QHash<QString, QHash<QByteArray, Entry>> m_collections; // by parent path, then by id
    QHash<QString, CollectionFieldIndex> m_indexes; // by parent path
};

} // namespace zelvanor::docdb::sqlite
