// Queries answered from the decoded documents, without stepping through the file's rows.
//
// A collection read whole is marked complete: the cache then holds exactly its documents as
// stored. It stays so through this connection's commits (each written document is kept, each
// deleted one forgotten) and through other connections' commits, which move PRAGMA data_version
// and are applied from the change log before memory answers. Whenever that cannot be done
// exactly (the log pruned past the last change applied, the cache starting over, a failure),
// completeness is dropped and the next query reads the file again.
#include "plugins/document_db/engines/sqlite/document_store.h"

#include "plugins/document_db/engines/sqlite/query_evaluation.h"
#include "plugins/document_db/error.h"

#include <QHash>

namespace zelvanor::docdb::sqlite {

namespace {

// A read transaction unless the caller holds one: the checks and reads below must all see
// one state of the file.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(Connection &connection)
    {
        if (sqlite3_get_autocommit(connection.handle()))
            m_transaction.emplace(connection, Transaction::Kind::Read);
    }
    void commit()
    {
        if (m_transaction)
            m_transaction->commit();
    }

private:
    std::optional<Transaction> m_transaction;
};

} // namespace

bool DocumentStore::completeInMemory(const QString &parent)
{
    if (m_cache.generation() != m_completeGeneration)
        forgetCompleteness(); // the cache started over: nothing is known whole any more
    return m_complete.contains(parent);
}

void DocumentStore::catchUpMemory()
{
    completeInMemory(QString());
    if (m_complete.isEmpty())
        return;
    const qint64 version = dataVersion();
    if (version == m_memoryDataVersion)
        return; // no other connection committed since
    const LoggedRange range = loggedRange();
    if (range.last > m_memorySeq && range.first > m_memorySeq + 1) {
        forgetCompleteness(); // changes were pruned before they were applied
        return;
    }
    qint64 lastSeen = m_memorySeq;
    const auto kept = [this](const QString &parent) { return m_complete.contains(parent); };
    const QList<Path> changed =
        range.last > m_memorySeq ? changedSince(m_memorySeq, kept, lastSeen) : QList<Path>();
    for (const Path &document : std::as_const(changed)) {
        // Keeps the stored document, or forgets a deleted one.
        if (read(document) &&
            !m_cache.contains(document.parent().toString(), document.lastSegment().toUtf8())) {
            forgetCompleteness(); // too large to keep
            return;
        }
    }
    m_memorySeq = std::max({m_memorySeq, range.last, lastSeen});
    m_memoryDataVersion = version;
}

void DocumentStore::catchUpOrForget()
{
    try {
        catchUpMemory();
    } catch (const DbError &) {
        // A damaged document in some other collection must not fail this read: the file
        // answers instead, and reports the damage to whoever reads that document.
        forgetCompleteness();
    } catch (...) {
        forgetCompleteness(); // half caught up is not current
        throw;
    }
}

QList<DocumentSnapshot> DocumentStore::queryFromMemory(const QuerySpec &query)
{
    const QString parent = query.collection.toString();
    ReadSnapshot snapshot(m_connection);
    QList<DocumentSnapshot> documents;
    catchUpOrForget();
    bool inIdOrder = false;
    if (completeInMemory(parent)) {
        documents = fromMemory(query);
    } else if (!query.orderBy.isEmpty() && query.limit && *query.limit <= kFewRows) {
        // The newest few of a collection nobody reads whole yet (the end of a long thread):
        // decoding all of it would keep them waiting.
        documents = queryFewFromFile(query);
        snapshot.commit();
        return documents; // ordered and limited there
    } else if (!query.filters.isEmpty() && m_tooLarge.contains(parent)) {
        // Decoding it whole would only start the cache over again: decode what passes.
        documents = queryFile(query);
        snapshot.commit();
        return documents; // ordered and limited there
    } else {
        documents = loadWhole(query.collection);
        inIdOrder = true; // read whole, unordered: by id
        if (!query.filters.isEmpty()) {
            documents.removeIf([&](const DocumentSnapshot &document) {
                return !matchesQuery(query, document.data);
            });
        }
    }
    snapshot.commit();
    sortAndLimit(query, documents, inIdOrder);
    return documents;
}

QList<DocumentSnapshot> DocumentStore::fromMemory(const QuerySpec &query)
{
    const QString parent = query.collection.toString();
    QList<DocumentSnapshot> documents;
    // One equality on a text or truth value narrows the documents to test down to a look-up.
    for (const FieldFilter &filter : query.filters) {
        if (!CollectionFieldIndex::holds(filter.value))
            continue;
        if (const CollectionFieldIndex::Ids *ids =
                m_cache.idsWith(parent, filter.field, filter.value)) {
            ids->forEach([&](const QByteArray &id) {
                const DocumentSnapshot *document = m_cache.document(parent, id);
                if (document && matchesQuery(query, document->data))
                    documents.append(*document);
            });
        }
        return documents;
    }
    const bool everyDocument = query.filters.isEmpty() && query.orderBy.isEmpty();
    documents.reserve(m_cache.countIn(parent));
    m_cache.forEachIn(parent, [&](const DocumentSnapshot &document) {
        if (everyDocument || matchesQuery(query, document.data))
            documents.append(document);
    });
    return documents;
}

std::optional<qint64> DocumentStore::countFromMemory(const QuerySpec &query)
{
    const QString parent = query.collection.toString();
    ReadSnapshot snapshot(m_connection);
    catchUpOrForget();
    if (!completeInMemory(parent))
        return std::nullopt;
    const qint64 count = query.filters.isEmpty() && query.orderBy.isEmpty()
                             ? m_cache.countIn(parent)
                             : fromMemory(query).size();
    snapshot.commit();
    return query.limit ? std::min(count, *query.limit) : count;
}

QList<DocumentSnapshot> DocumentStore::loadWhole(const Path &collection)
{
    QuerySpec all;
    all.collection = collection;
    const quint64 generation = m_cache.generation();
    QList<DocumentSnapshot> documents = queryFile(all);
    const QString parent = collection.toString();
    if (m_cache.generation() == generation) {
        m_tooLarge.remove(parent);
        markComplete(parent, documents);
    } else {
        m_tooLarge.insert(parent);
    }
    return documents;
}

void DocumentStore::markComplete(const QString &parent, const QList<DocumentSnapshot> &documents)
{
    // Every row just read is cached as stored (a row too large to keep starts the cache over,
    // and then nothing is marked), so only documents deleted while nobody kept the collection
    // whole can be left over: equal counts mean there are none.
    if (m_cache.countIn(parent) != documents.size()) {
        QSet<QString> stored;
        stored.reserve(documents.size());
        for (const DocumentSnapshot &document : documents)
            stored.insert(document.id());
        QList<QByteArray> gone;
        m_cache.forEachIn(parent, [&](const DocumentSnapshot &document) {
            if (!stored.contains(document.id()))
                gone.append(document.id().toUtf8());
        });
        for (const QByteArray &id : std::as_const(gone))
            m_cache.forget(parent, id);
        if (m_cache.countIn(parent) != documents.size())
            return;
    }
    if (!completeInMemory(parent) && m_complete.isEmpty()) {
        // Read in the same transaction as the rows: memory starts from exactly this state.
        m_memoryDataVersion = dataVersion();
        m_memorySeq = loggedRange().last;
        m_completeGeneration = m_cache.generation();
    }
    m_complete.insert(parent);
}

void DocumentStore::keepCommitted(const QList<WrittenDocument> &written, qint64 lastSeq) noexcept
{
    try {
        for (const WrittenDocument &document : written) {
            const QString parent = document.path.parent().toString();
            const QByteArray id = document.path.lastSegment().toUtf8();
            if (!document.bytes) {
                m_cache.forget(parent, id);
                continue;
            }
            const bool complete = m_complete.contains(parent);
            if (!complete && !m_cache.contains(parent, id))
                continue; // written once, like an invoice: not worth the memory
            const StoredDocument row{id, *document.bytes, document.time};
            if (document.exact) {
                m_cache.keepDecoded(
                    parent, row,
                    DocumentSnapshot{document.path, true, document.data, document.time});
            } else {
                m_cache.decodeAndKeep(document.path.parent(), {row});
            }
            if (complete && !m_cache.contains(parent, id)) {
                forgetCompleteness(); // too large to keep
                return;
            }
        }
        // Caught up at the start of the commit, which had the file to itself: the log up to
        // its last row holds nothing memory lacks.
        m_memorySeq = lastSeq;
        completeInMemory(QString()); // drops completeness if the cache started over meanwhile
    } catch (...) {
        forgetCompleteness(); // the commit stands; memory just stops vouching for it
    }
}

} // namespace zelvanor::docdb::sqlite
