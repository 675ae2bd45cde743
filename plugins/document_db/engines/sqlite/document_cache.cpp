#include "plugins/document_db/engines/sqlite/document_cache.h"

#include "plugins/document_db/engines/sqlite/value_codec.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace zelvanor::docdb::sqlite {

namespace {

// Decodes rows [begin, end) into `out`, with one decoder for the texts they repeat.
void decodeRange(const Path &collection, const std::vector<StoredDocument> &rows, size_t begin,
                 size_t end, DocumentSnapshot *out)
{
    DocumentDecoder decoder;
    for (size_t i = begin; i < end; ++i) {
        const StoredDocument &row = rows[i];
        out[i] = DocumentSnapshot{collection.child(QString::fromUtf8(row.id)), true,
                                  decoder.decode(row.bytes), row.updateTime};
    }
}

// Large reads are decoded on several threads.
void decodeRows(const Path &collection, const std::vector<StoredDocument> &rows,
                DocumentSnapshot *out)
{
    constexpr size_t kRowsPerThread = 5000;
    if (rows.size() < 2 * kRowsPerThread) {
        decodeRange(collection, rows, 0, rows.size(), out);
        return;
    }
    // Asked once: the answer comes from reading a system file.
    static const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min(cores, rows.size() / kRowsPerThread);
    if (threads <= 1) {
        decodeRange(collection, rows, 0, rows.size(), out);
        return;
    }
    std::vector<std::thread> helpers;
    std::exception_ptr failure;
    std::mutex failureMutex;
    const size_t chunk = (rows.size() + threads - 1) / threads;
    auto work = [&](size_t t) {
        try {
            decodeRange(collection, rows, t * chunk, std::min(rows.size(), (t + 1) * chunk), out);
        } catch (...) {
            std::lock_guard lock(failureMutex);
            failure = std::current_exception();
        }
    };
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work, t);
    work(0);
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

const DocumentSnapshot *DocumentCache::find(const QString &parent, QByteArrayView id,
                                            QByteArrayView bytes,
                                            const Timestamp &updateTime) const
{
    const auto collection = m_collections.constFind(parent);
    if (collection == m_collections.cend())
        return nullptr;
    const auto entry = collection->constFind(QByteArray::fromRawData(id.data(), id.size()));
    if (entry == collection->cend() || entry->snapshot.updateTime != updateTime ||
        QByteArrayView(entry->bytes) != bytes)
        return nullptr;
    return &entry->snapshot;
}

QList<DocumentSnapshot> DocumentCache::decodeAndKeep(const Path &collection,
                                                     std::vector<StoredDocument> rows)
{
    QList<DocumentSnapshot> documents(qsizetype(rows.size()));
    decodeRows(collection, rows, documents.data());
    const QString parent = collection.toString();
    QHash<QByteArray, Entry> *kept = nullptr;
    const auto indexed = m_indexes.find(parent);
    CollectionFieldIndex *index = indexed == m_indexes.end() ? nullptr : &indexed.value();
    for (size_t i = 0; i < rows.size(); ++i) {
        StoredDocument &row = rows[i];
        if (m_bytes + row.bytes.size() > m_capacity) {
            clear(); // starting over keeps the latest reads, which are the likeliest to come back
            kept = nullptr;
            index = nullptr;
        }
        if (row.bytes.size() > m_capacity)
            continue;
        if (!kept) {
            kept = &m_collections[parent];
            kept->reserve(kept->size() + qsizetype(rows.size() - i));
        }
        keep(*kept, index, std::move(row), std::as_const(documents)[qsizetype(i)]);
    }
    return documents;
}

void DocumentCache::keep(QHash<QByteArray, Entry> &documents, CollectionFieldIndex *index,
                         StoredDocument row, const DocumentSnapshot &snapshot)
{
    auto it = documents.find(row.id);
    if (it == documents.end()) {
        it = documents.insert(std::move(row.id), Entry{});
        ++m_count;
    } else {
        m_bytes -= it->bytes.size();
        if (index)
            index->remove(it.key(), it->snapshot.data);
    }
    m_bytes += row.bytes.size();
    it->bytes = std::move(row.bytes);
    it->snapshot = snapshot;
    if (index)
        index->add(it.key(), snapshot.data);
}

const QSet<QByteArray> *DocumentCache::idsWith(const QString &parent, const QString &field,
                                               const QString &key)
{
    CollectionFieldIndex &index = m_indexes[parent];
    if (!index.covers(field)) {
        index.cover(field);
        const auto collection = m_collections.constFind(parent);
        if (collection != m_collections.cend()) {
            for (auto entry = collection->cbegin(); entry != collection->cend(); ++entry)
                index.add(entry.key(), entry->snapshot.data);
        }
    }
    return index.find(field, key);
}

void DocumentCache::forget(const QString &parent, QByteArrayView id)
{
    const auto collection = m_collections.find(parent);
    if (collection == m_collections.end())
        return;
    const auto entry = collection->find(QByteArray::fromRawData(id.data(), id.size()));
    if (entry == collection->end())
        return;
    m_bytes -= entry->bytes.size();
    --m_count;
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
    ++m_generation;
}

} // namespace zelvanor::docdb::sqlite
