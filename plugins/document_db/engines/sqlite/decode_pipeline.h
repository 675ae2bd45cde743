#pragma once

#include "plugins/document_db/snapshot.h"

#include <QByteArray>
#include <QList>

#include <atomic>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvanor::docdb::sqlite {

class DocumentDecoder;

// A stored row of one collection, as read from the file.
struct StoredDocument
{
    QByteArray id; // UTF-8
    QByteArray bytes;
    Timestamp updateTime;
};

// Decodes the rows of one collection on helper threads while the reading thread goes on
// stepping through SQLite: stepping a large collection takes about as long as decoding it on
// every core, so the two overlap. Rows go over in chunks through a bounded queue; when it is
// full the reading thread decodes a chunk itself. A read of a few rows starts no thread.
class DecodePipeline
{
public:
    struct Result
    {
        std::vector<StoredDocument> rows;
        QList<DocumentSnapshot> documents; // the same order as the rows
    };

    explicit DecodePipeline(Path collection);
    // Stops the helpers, also when the read failed half-way.
    ~DecodePipeline();
    DecodePipeline(const DecodePipeline &) = delete;
    DecodePipeline &operator=(const DecodePipeline &) = delete;

    void add(StoredDocument row);
    // Every row added, decoded. Throws the first decoding failure (DbError for damaged bytes).
    Result finish();

private:
    struct Chunk;

    void handOver(size_t chunks);
    void help();
    void decode(Chunk &chunk, DocumentDecoder &decoder) const;
    void decodeTaken(Chunk &chunk, DocumentDecoder &decoder);
    Chunk *takePending();
    void stopHelpers();

    const Path m_collection;
    std::unique_ptr<DocumentDecoder> m_ownDecoder; // the reading thread's
    std::vector<std::unique_ptr<Chunk>> m_chunks;  // in row order; the last one is being filled
    size_t m_handedOver = 0;                       // the first chunks, queued for the helpers
    std::vector<std::thread> m_helpers;

    std::mutex m_mutex;
    std::condition_variable m_wake; // work for the helpers, or the end
    std::condition_variable m_idle; // no chunk left being decoded
    std::deque<Chunk *> m_pending;
    size_t m_busy = 0; // chunks taken and not decoded yet
    bool m_stopping = false;
    std::exception_ptr m_failure;       // the first one
    std::atomic<bool> m_failed = false; // the rest is not worth decoding
};

} // namespace zelvanor::docdb::sqlite
