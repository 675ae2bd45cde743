/*
 * Keeps decoded documents by parent path and UTF-8 id, each with the length and a seeded hash of
 * the bytes it was decoded from, so find answers only when the row just read matches all of these
 * and its update time. Rows come in one at a time through keepDecoded or in bulk through keep and
 * decodeAndKeep; both go through keepRow, which starts the whole cache over when the byte budget
 * would be passed, and keepOne, which keeps the counts and any field index in step. forget and
 * clear are the only other ways entries leave, and clear moves the generation on.
 */
#include "plugins/document_db/engines/sqlite/document_cache.h"

namespace zelvanor::docdb::sqlite {

DocumentCache::StoredForm DocumentCache::StoredForm::of(QByteArrayView bytes)
{
    // A fixed seed: the hashes are compared across reads.
    return {bytes.size(), qHashBits(bytes.data(), size_t(bytes.size()), 0x5a17e1f0u)};
}

const DocumentSnapshot *DocumentCache::find(const QString &parent, QByteArrayView id,
                                            QByteArrayView bytes,
                                            const Timestamp &updateTime) const
{
    const auto collection = m_collections.constFind(parent);
    if (collection == m_collections.cend())
        return nullptr;
    // fromRawData wraps the view's bytes without copying, just for this look-up.
    const auto entry = collection->constFind(QByteArray::fromRawData(id.data(), id.size()));
    // The length is compared first because it costs nothing; hashing walks every byte.
    if (entry == collection->cend() || entry->snapshot.updateTime != updateTime ||
        entry->stored.size != bytes.size() || entry->stored != StoredForm::of(bytes))
        return nullptr;
    return &entry->snapshot;
}

QList<DocumentSnapshot> DocumentCache::decodeAndKeep(const Path &collection,
                                                     std::vector<StoredDocument> rows)
{
    // finish throws on damaged bytes before keep runs, so a failed decode keeps none of these
    // rows.
    DecodePipeline pipeline(collection);
    for (StoredDocument &row : rows)
        pipeline.add(std::move(row));
    return keep(collection, pipeline.finish());
}

QList<DocumentSnapshot> DocumentCache::keep(const Path &collection, DecodePipeline::Result decoded)
{
    std::vector<StoredDocument> &rows = decoded.rows;
    const QList<DocumentSnapshot> &documents = decoded.documents;
    Target target{collection.toString()};
    // Row i pairs with document i. rowsLeft counts this row and the rest, e.g. 7 at i = 3 of 10,
    // so a fresh look-up after a clear reserves only for what is still to come.
    for (size_t i = 0; i < rows.size(); ++i)
        keepRow(target, std::move(rows[i]), documents[qsizetype(i)], rows.size() - i);
    return std::move(decoded.documents);
}

void DocumentCache::keepDecoded(const QString &parent, StoredDocument row,
                                const DocumentSnapshot &snapshot)
{
    Target target{parent};
    keepRow(target, std::move(row), snapshot, 1);
}

void DocumentCache::keepRow(Target &target, StoredDocument row, const DocumentSnapshot &snapshot,
                            size_t rowsLeft)
{
    // The whole cache is dropped, not the oldest entries: with 63 MiB kept and a capacity of 64
    // MiB, a 2 MiB row clears everything and is then kept alone.
    if (m_bytes + row.bytes.size() > m_capacity) {
        clear(); // starting over keeps the latest reads, which are the likeliest to come back
        // The pointer was into the hash just cleared and would dangle.
        target.kept = nullptr;
    }
    // A row bigger than the whole capacity is never kept, even in an empty cache.
    if (row.bytes.size() > m_capacity)
        return;
    if (!target.kept) {
        // operator[] creates the collection's hash when it has none yet.
        target.kept = &m_collections[target.parent];
        target.kept->reserve(target.kept->size() + qsizetype(rowsLeft));
        const auto indexed = m_indexes.find(target.parent);
        target.index = indexed == m_indexes.end() ? nullptr : &indexed.value();
    }
    keepOne(*target.kept, target.index, std::move(row), snapshot);
}

void DocumentCache::keepOne(QHash<QByteArray, Entry> &documents, CollectionFieldIndex *index,
                            StoredDocument row, const DocumentSnapshot &snapshot)
{
    // One look-up: most rows are new to the cache.
    const qsizetype before = documents.size();
    // Inserts a default entry when the id is new; the change in size tells new from replaced.
    Entry &entry = documents[row.id];
    if (documents.size() != before) {
        ++m_count;
    } else {
        // A replaced entry first takes back its old size and its old values from the index, so
        // neither counts the previous data twice.
        m_bytes -= entry.stored.size;
        if (index)
            index->remove(row.id, entry.snapshot.data);
    }
    m_bytes += row.bytes.size();
    entry.stored = StoredForm::of(row.bytes);
    entry.snapshot = snapshot;
    if (index)
        index->add(row.id, snapshot.data);
}

const CollectionFieldIndex::Ids *DocumentCache::idsWith(const QString &parent,
                                                        const QString &field, const Value &value)
{
    CollectionFieldIndex &index = m_indexes[parent];
    // A field is indexed only when first asked for; from then on keepOne and forget keep it
    // current.
    if (!index.covers(field)) {
        const auto collection = m_collections.constFind(parent);
        // operator[] above created the index even for a collection with nothing kept, so later
        // keeps find and fill it.
        index.cover(field, collection == m_collections.cend() ? 0 : collection->size());
        if (collection != m_collections.cend()) {
            for (auto entry = collection->cbegin(); entry != collection->cend(); ++entry)
                index.add(entry.key(), entry->snapshot.data);
        }
    }
    return index.find(field, value);
}

void DocumentCache::forget(const QString &parent, QByteArrayView id)
{
    const auto collection = m_collections.find(parent);
    if (collection == m_collections.end())
        return;
    const auto entry = collection->find(QByteArray::fromRawData(id.data(), id.size()));
    if (entry == collection->end())
        return;
    m_bytes -= entry->stored.size;
    --m_count;
    // The index is updated before the erase, which would end the entry's key and data.
    if (const auto index = m_indexes.find(parent); index != m_indexes.end())
        index->remove(entry.key(), entry->snapshot.data);
    collection->erase(entry);
}

void DocumentCache::clear()
{
    m_collections.clear();
    m_indexes.clear();
    m_bytes = 0;
    m_count = 0;
    // Whoever holds pointers or counts from before can see they no longer hold.
    ++m_generation;
}

} // namespace zelvanor::docdb::sqlite
