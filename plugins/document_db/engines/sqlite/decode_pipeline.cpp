#include "plugins/document_db/engines/sqlite/decode_pipeline.h"

#include "plugins/document_db/engines/sqlite/value_codec.h"

#include <algorithm>

namespace zelvanor::docdb::sqlite {

namespace {

constexpr size_t kChunkRows = 1000;
// Below this many rows, starting threads costs more than it saves.
constexpr size_t kRowsForHelpers = 2 * kChunkRows;

// A copy of the path that shares no text with the original: every document's path starts
// with it, and threads sharing one reference count would fight over its cache line.
Path ownCopy(const Path &path)
{
    QStringList segments;
    segments.reserve(path.segments().size() + 1);
    for (const QString &segment : path.segments())
        segments.append(QString(segment.constData(), segment.size()));
    return Path::fromSegments(std::move(segments));
}

} // namespace

struct DecodePipeline::Chunk
{
    std::vector<StoredDocument> rows;
    std::vector<DocumentSnapshot> documents;
};

DecodePipeline::DecodePipeline(Path collection)
    : m_collection(std::move(collection)), m_ownDecoder(std::make_unique<DocumentDecoder>())
{
}

DecodePipeline::~DecodePipeline()
{
    stopHelpers();
}

void DecodePipeline::add(StoredDocument row)
{
    if (m_chunks.empty() || m_chunks.back()->rows.size() == kChunkRows) {
        const bool large = !m_chunks.empty();
        if (large)
            handOver(m_chunks.size());
        m_chunks.push_back(std::make_unique<Chunk>());
        // Most reads are of one document: room for a whole chunk only once it is a large one.
        if (large)
            m_chunks.back()->rows.reserve(kChunkRows);
    }
    m_chunks.back()->rows.push_back(std::move(row));
}

// Queues the first `chunks` chunks, starting the helpers once there is enough to share.
void DecodePipeline::handOver(size_t chunks)
{
    if (m_helpers.empty()) {
        if (chunks * kChunkRows < kRowsForHelpers)
            return;
        // Asked once: the answer comes from reading a system file.
        static const size_t cores = std::max(2u, std::thread::hardware_concurrency());
        for (size_t i = 0; i + 1 < cores; ++i)
            m_helpers.emplace_back([this] { help(); });
    }
    Chunk *own = nullptr;
    {
        std::lock_guard lock(m_mutex);
        for (; m_handedOver < chunks; ++m_handedOver)
            m_pending.push_back(m_chunks[m_handedOver].get());
        // The helpers fall behind: the reading thread takes a share instead of piling up more.
        if (m_pending.size() > 2 * m_helpers.size()) {
            own = m_pending.front();
            m_pending.pop_front();
            ++m_busy;
        }
    }
    m_wake.notify_all();
    if (own)
        decodeTaken(*own, *m_ownDecoder);
}

void DecodePipeline::help()
{
    DocumentDecoder decoder;
    for (;;) {
        Chunk *chunk = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            chunk = m_pending.front();
            m_pending.pop_front();
            ++m_busy;
        }
        decodeTaken(*chunk, decoder);
    }
}

void DecodePipeline::decode(Chunk &chunk, DocumentDecoder &decoder) const
{
    const Path collection = ownCopy(m_collection);
    chunk.documents.reserve(chunk.rows.size());
    for (const StoredDocument &row : chunk.rows) {
        Path path = collection.child(QString::fromUtf8(row.id));
        Map data;
        try {
            data = decoder.decode(row.bytes);
        } catch (const DamagedBytes &) {
            throwDamagedDocument(path.toString());
        }
        chunk.documents.push_back(
            DocumentSnapshot{std::move(path), true, std::move(data), row.updateTime});
    }
}

void DecodePipeline::decodeTaken(Chunk &chunk, DocumentDecoder &decoder)
{
    std::exception_ptr failure;
    if (!m_failed.load(std::memory_order_relaxed)) {
        try {
            decode(chunk, decoder);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    std::lock_guard lock(m_mutex);
    if (failure && !m_failure) {
        m_failure = failure;
        m_failed = true;
    }
    if (--m_busy == 0 && m_pending.empty())
        m_idle.notify_all();
}

DecodePipeline::Chunk *DecodePipeline::takePending()
{
    std::lock_guard lock(m_mutex);
    if (m_pending.empty())
        return nullptr;
    Chunk *chunk = m_pending.front();
    m_pending.pop_front();
    ++m_busy;
    return chunk;
}

DecodePipeline::Result DecodePipeline::finish()
{
    if (!m_chunks.empty())
        handOver(m_chunks.size());
    if (m_helpers.empty()) {
        for (const auto &chunk : m_chunks)
            decode(*chunk, *m_ownDecoder);
    } else {
        while (Chunk *chunk = takePending())
            decodeTaken(*chunk, *m_ownDecoder);
        {
            std::unique_lock lock(m_mutex);
            m_idle.wait(lock, [&] { return m_busy == 0 && m_pending.empty(); });
        }
        stopHelpers();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }
    size_t total = 0;
    for (const auto &chunk : m_chunks)
        total += chunk->rows.size();
    Result result;
    result.rows.reserve(total);
    result.documents.reserve(qsizetype(total));
    for (const auto &chunk : m_chunks) {
        std::move(chunk->rows.begin(), chunk->rows.end(), std::back_inserter(result.rows));
        for (DocumentSnapshot &document : chunk->documents)
            result.documents.append(std::move(document));
    }
    m_chunks.clear();
    return result;
}

void DecodePipeline::stopHelpers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.clear(); // a failed read leaves the rest undecoded
    }
    m_wake.notify_all();
    for (std::thread &helper : m_helpers)
        helper.join();
    m_helpers.clear();
}

} // namespace zelvanor::docdb::sqlite
