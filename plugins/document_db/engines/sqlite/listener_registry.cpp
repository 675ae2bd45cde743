/*
 * Keeps query and document listeners current. Each new listener receives a full first snapshot.
 * refresh() reads the store's changed paths inside one read transaction, updates every affected
 * result and delivers only the differences. When the listener of a query without a limit goes
 * away, its result is parked and kept current by refresh(), so the same query added again within a
 * minute reuses it without reading the store. A DbError from a store step during refresh fails
 * every listener and drops all state, parked results included.
 */
#include "plugins/document_db/engines/sqlite/listener_registry.h"

#include "plugins/document_db/engines/sqlite/document_store.h"
#include "plugins/document_db/engines/sqlite/query_evaluation.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zelvanor::docdb::sqlite {

struct ListenerRegistry::QueryState
{
    QuerySpec spec;
    std::shared_ptr<QueryDelivery> delivery;
    QList<DocumentSnapshot> documents; // the current result, in order
    QHash<QString, DocumentSnapshot> members; // the same documents by id
    // Set when parked. dropExpiredParked() drops parked states older than kParkedFor, oldest
    // first.
    std::chrono::steady_clock::time_point parkedAt;
    // The first snapshot's changes, shared with the listening thread for a while: its copy
    // then ends with one reference count instead of a destructor for every document.
    QList<DocumentChange> firstChanges;
    // Set when the first snapshot is posted. firstChanges is cleared kFirstChangesKeptFor after
    // it.
    std::chrono::steady_clock::time_point deliveredAt;
};

struct ListenerRegistry::DocumentState
{
    Path path;
    std::shared_ptr<DocumentDelivery> delivery;
    // Together with updateTime, this is what was last delivered; a later read that matches both
    // sends nothing.
    bool exists = false;
    Timestamp updateTime;
};

namespace {

// At most this many parked results; remove() drops the oldest beyond this.
constexpr size_t kParkedResults = 4;
constexpr auto kParkedFor = std::chrono::seconds(60);
constexpr auto kFirstChangesKeptFor = std::chrono::seconds(5);
// Room for this many more documents at either end of a result this large: its first change
// would otherwise move every document to a new block of memory, faulted in page by page, while
// a sale waits for its snapshot.
constexpr qsizetype kRoomFrom = 4096;
constexpr qsizetype kRoom = 1024;

// The kinds are compared first, so values of different kinds never match, even where compare
// returns 0.
bool sameValue(const Value &a, const Value &b)
{
    return a.kind() == b.kind() && Value::compare(a, b) == 0;
}

// Filters and orderings are compared position by position, so the same filters listed in another
// order make a different query and nothing is reused.
bool sameQuery(const QuerySpec &a, const QuerySpec &b)
{
    if (a.collection != b.collection || a.limit != b.limit || a.filters.size() != b.filters.size() ||
        a.orderBy.size() != b.orderBy.size())
        return false;
    for (qsizetype i = 0; i < a.filters.size(); ++i) {
        if (a.filters[i].field != b.filters[i].field ||
            !sameValue(a.filters[i].value, b.filters[i].value))
            return false;
    }
    for (qsizetype i = 0; i < a.orderBy.size(); ++i) {
        if (a.orderBy[i].field != b.orderBy[i].field ||
            a.orderBy[i].direction != b.orderBy[i].direction)
            return false;
    }
    return true;
}

// Binary search for the first document that does not sort before `document`. It needs `documents`
// sorted by compareInQuery, which refreshQuery keeps.
qsizetype insertionIndex(const QuerySpec &spec, const QList<DocumentSnapshot> &documents,
                         const DocumentSnapshot &document)
{
    const auto it = std::lower_bound(documents.cbegin(), documents.cend(), document,
                                     [&](const DocumentSnapshot &a, const DocumentSnapshot &b) {
                                         return compareInQuery(spec, a, b) < 0;
                                     });
    return it - documents.cbegin();
}

// Tries the hint first, then scans the whole list; returns -1 when the id is absent. A hint past
// the end, such as 5 in a list of 3, goes straight to the scan.
qsizetype indexOfId(const QList<DocumentSnapshot> &documents, const QString &id, qsizetype hint)
{
    if (hint < documents.size() && documents[hint].id() == id)
        return hint;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (documents[i].id() == id)
            return i;
    }
    return -1;
}

// Lists below kRoomFrom are returned as they are. Larger ones get kRoom placeholder snapshots,
// then the documents, then the placeholders are removed from the front. For example, 5000
// documents end with capacity 7048: 1024 free slots before the first and 1024 after the last.
QList<DocumentSnapshot> withRoom(QList<DocumentSnapshot> documents)
{
    if (documents.size() < kRoomFrom)
        return documents;
    QList<DocumentSnapshot> roomy;
    roomy.reserve(documents.size() + 2 * kRoom);
    roomy.resize(kRoom);
    for (DocumentSnapshot &document : documents)
        roomy.append(std::move(document));
    // Removing the first ones only moves the list's start: their place stays free.
    roomy.remove(0, kRoom);
    return roomy;
}

// A first snapshot's changes: every document added, in order. A large result's are made on
// several threads: each copy takes two references last counted on the decoding threads.
QList<DocumentChange> allAdded(const QList<DocumentSnapshot> &documents)
{
    const qsizetype count = documents.size();
    QList<DocumentChange> changes(count);
    DocumentChange *out = changes.data();
    const DocumentSnapshot *in = documents.constData();
    auto fill = [out, in](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            out[i] = DocumentChange{DocumentChange::Type::Added, in[i], -1, int(i)};
    };
    constexpr qsizetype kPerThread = 2000;
    // Up to four threads with at least 2000 documents each. 3000 documents give one thread, 7000
    // give three, and 20000 are capped at four.
    const qsizetype threads = std::min<qsizetype>(4, count / kPerThread);
    if (threads <= 1) {
        fill(0, count);
        return changes;
    }
    // Ceiling division so the last range reaches count. For 7000 over 3 the share is 2334, giving
    // [0,2334), [2334,4668) and [4668,7000).
    const qsizetype share = (count + threads - 1) / threads;
    {
        std::vector<std::jthread> helpers; // joined when they go out of scope
        for (qsizetype t = 1; t < threads; ++t)
            helpers.emplace_back(fill, t * share, std::min(count, (t + 1) * share));
        // The calling thread fills the first range while the helpers fill theirs. Each writes a
        // disjoint slice of the preallocated list, so no lock is needed.
        fill(0, share);
    }
    return changes;
}

// The changes that turn `old` into `fresh`, each index counted after the changes before it.
QList<DocumentChange> diffResults(const QList<DocumentSnapshot> &old,
                                  const QList<DocumentSnapshot> &fresh)
{
    QSet<QString> freshIds;
    for (const DocumentSnapshot &document : fresh)
        freshIds.insert(document.id());
    QList<DocumentChange> changes;
    QList<DocumentSnapshot> work;
    // Removals come first. Each carries the number of survivors before it, which is its index once
    // the earlier removals are applied.
    for (const DocumentSnapshot &document : old) {
        if (freshIds.contains(document.id()))
            work.append(document);
        else
            changes.append({DocumentChange::Type::Removed, document, int(work.size()), -1});
    }
    // work[0..i) already equals fresh[0..i). A document at i with the same updateTime needs
    // nothing. If it sits elsewhere or its updateTime changed, it moves to i as Modified; if it is
    // absent, it is inserted as Added. For example, old [a,b,c] and fresh [c,a] give b removed at
    // 1, then c modified from 1 to 0.
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        const DocumentSnapshot &document = fresh[i];
        const qsizetype j = indexOfId(work, document.id(), i);
        if (j < 0) {
            work.insert(i, document);
            changes.append({DocumentChange::Type::Added, document, -1, int(i)});
        } else if (j != i || work[j].updateTime != document.updateTime) {
            work.removeAt(j);
            work.insert(i, document);
            changes.append({DocumentChange::Type::Modified, document, int(j), int(i)});
        }
    }
    return changes;
}

} // namespace

ListenerRegistry::ListenerRegistry() = default;
ListenerRegistry::~ListenerRegistry() = default;

void ListenerRegistry::addQuery(quint64 id, QuerySpec query,
                                std::shared_ptr<QueryDelivery> delivery, DocumentStore &store)
{
    // A DbError here fails only this listener, which is then never registered.
    try {
        std::unique_ptr<QueryState> state = takeParked(query, store);
        if (!state) {
            Transaction read(store.connection(), Transaction::Kind::Read);
            // While nothing listened, refresh() skipped the store's changes instead of taking
            // them. They are skipped here too, before this listener's first read.
            if (isEmpty())
                store.skipChanges();
            state = std::make_unique<QueryState>();
            state->spec = std::move(query);
            state->documents = withRoom(store.query(state->spec));
            read.commit();
        }
        state->delivery = delivery;
        // The first snapshot lists every document as Added. firstChanges holds a second reference
        // to those changes so the listening thread does not free each one (see QueryState).
        QuerySnapshot snapshot{state->documents, allAdded(state->documents)};
        state->firstChanges = snapshot.changes;
        state->deliveredAt = std::chrono::steady_clock::now();
        QueryDelivery::deliver(state->delivery, std::move(snapshot));
        // The index by id only serves later commits: built once the first result is on its way.
        if (state->members.isEmpty() && !state->documents.isEmpty()) {
            state->members.reserve(state->documents.size());
            for (const DocumentSnapshot &document : std::as_const(state->documents))
                state->members.insert(document.id(), document);
        }
        // A reused id replaces the state it held before.
        m_queries[id] = std::move(state);
    } catch (const DbError &error) {
        QueryDelivery::fail(delivery, error);
    }
}

std::unique_ptr<ListenerRegistry::QueryState>
ListenerRegistry::takeParked(const QuerySpec &query, DocumentStore &store)
{
    auto find = [&] {
        return std::find_if(m_parked.begin(), m_parked.end(),
                            [&](const auto &parked) { return sameQuery(parked->spec, query); });
    };
    // The refresh is paid for only when a matching parked query exists.
    if (find() == m_parked.end())
        return nullptr;
    // Commits of other processes since the last look come in first (a failure drops it).
    refresh(store);
    // Searched again because refresh may drop expired parked states or clear them all through
    // failAll, which would leave the first iterator stale.
    const auto it = find();
    if (it == m_parked.end())
        return nullptr;
    std::unique_ptr<QueryState> state = std::move(*it);
    m_parked.erase(it);
    return state;
}

void ListenerRegistry::dropExpiredParked()
{
    const auto now = std::chrono::steady_clock::now();
    // m_parked is in parking order, so expired states sit at the front and the loop stops at the
    // first one that is still young.
    while (!m_parked.empty() && now - m_parked.front()->parkedAt > kParkedFor)
        m_parked.pop_front();
    for (auto &[id, state] : m_queries) {
        if (!state->firstChanges.isEmpty() && now - state->deliveredAt > kFirstChangesKeptFor)
            state->firstChanges.clear();
    }
}

// A document listener is never parked. Its state keeps only existence and updateTime, which is
// enough for refresh to decide whether a new read is worth delivering.
void ListenerRegistry::addDocument(quint64 id, Path document,
                                   std::shared_ptr<DocumentDelivery> delivery,
                                   DocumentStore &store)
{
    try {
        if (isEmpty())
            store.skipChanges();
        DocumentSnapshot snapshot = store.get(document);
        auto state = std::make_unique<DocumentState>();
        state->path = std::move(document);
        state->delivery = delivery;
        state->exists = snapshot.exists;
        state->updateTime = snapshot.updateTime;
        DocumentDelivery::deliver(state->delivery, std::move(snapshot));
        m_documents[id] = std::move(state);
    } catch (const DbError &error) {
        DocumentDelivery::fail(delivery, error);
    }
}

void ListenerRegistry::remove(quint64 id)
{
    // Handles either kind of listener: erasing an id that m_documents lacks does nothing.
    m_documents.erase(id);
    const auto it = m_queries.find(id);
    if (it == m_queries.end())
        return;
    std::unique_ptr<QueryState> state = std::move(it->second);
    m_queries.erase(it);
    // A limited result is asked again on every change: not worth keeping current unseen.
    if (state->spec.limit)
        return;
    // A parked result keeps being refreshed without a delivery, because refreshQuery sends only
    // when one is set. Parking a fifth result drops the oldest.
    state->delivery.reset();
    state->firstChanges.clear();
    state->parkedAt = std::chrono::steady_clock::now();
    m_parked.push_back(std::move(state));
    if (m_parked.size() > kParkedResults)
        m_parked.pop_front();
}

void ListenerRegistry::refresh(DocumentStore &store)
{
    // Expired parked results go first, so they are not refreshed for nothing.
    dropExpiredParked();
    if (isEmpty()) {
        store.skipChanges();
        return;
    }
    try {
        Transaction read(store.connection(), Transaction::Kind::Read);
        const ChangedDocuments changes = store.takeChanges();
        // No changed paths and no full-change flag: it returns before committing the read.
        if (!changes.everything && changes.documents.isEmpty())
            return;
        // Caches reads by path, so a document that concerns several listeners is read once in this
        // transaction.
        QHash<QString, DocumentSnapshot> fetched;
        auto fetch = [&](const Path &path) -> const DocumentSnapshot & {
            const QString key = path.toString();
            auto it = fetched.find(key);
            if (it == fetched.end())
                it = fetched.insert(key, store.get(path));
            return it.value();
        };
        auto refreshOne = [&](QueryState &state) {
            QList<DocumentSnapshot> changed;
            // Only changed paths directly inside the query's collection are passed on. When
            // everything changed, refreshQuery queries again whatever the list holds.
            for (const Path &path : changes.documents) {
                if (path.isDirectChildOf(state.spec.collection))
                    changed.append(fetch(path));
            }
            if (changes.everything || !changed.isEmpty())
                refreshQuery(state, changed, store, changes.everything);
        };
        for (auto &[id, state] : m_queries)
            refreshOne(*state);
        for (const auto &state : m_parked)
            refreshOne(*state);
        for (auto &[id, state] : m_documents) {
            if (!changes.everything && !changes.documents.contains(state->path))
                continue;
            const DocumentSnapshot &snapshot = fetch(state->path);
            // A document listener hears a write only when existence or updateTime differs from
            // what it last received.
            if (snapshot.exists == state->exists && snapshot.updateTime == state->updateTime)
                continue;
            state->exists = snapshot.exists;
            state->updateTime = snapshot.updateTime;
            DocumentDelivery::deliver(state->delivery, snapshot);
        }
        read.commit();
    } catch (const DbError &error) {
        failAll(error);
    }
}

void ListenerRegistry::refreshQuery(QueryState &state, const QList<DocumentSnapshot> &changed,
                                    DocumentStore &store, bool everything)
{
    if (state.spec.limit) {
        // A limited result can pull in documents that were outside it: ask again.
        QList<DocumentSnapshot> fresh = store.query(state.spec);
        // The new result is delivered only when it differs from the old one by membership, order
        // or updateTime, and members is then rebuilt to match.
        QList<DocumentChange> changes = diffResults(state.documents, fresh);
        if (changes.isEmpty())
            return;
        state.documents = std::move(fresh);
        state.members.clear();
        for (const DocumentSnapshot &document : std::as_const(state.documents))
            state.members.insert(document.id(), document);
        if (state.delivery)
            QueryDelivery::deliver(state.delivery, QuerySnapshot{state.documents, std::move(changes)});
        return;
    }
    // Without a limit, each candidate is placed one at a time. Normally the candidates are the
    // changed documents. When everything changed, they are the new or updated documents of a fresh
    // query, plus a not-existing snapshot for each old member missing from it, so that member is
    // removed.
    QList<DocumentSnapshot> candidates = changed;
    if (everything) {
        candidates.clear();
        const QList<DocumentSnapshot> fresh = store.query(state.spec);
        QSet<QString> freshIds;
        for (const DocumentSnapshot &document : fresh) {
            freshIds.insert(document.id());
            const auto old = state.members.constFind(document.id());
            if (old == state.members.cend() || old->updateTime != document.updateTime)
                candidates.append(document);
        }
        for (const DocumentSnapshot &document : std::as_const(state.documents)) {
            if (!freshIds.contains(document.id()))
                candidates.append(DocumentSnapshot{document.path, false, {}, {}});
        }
    }
    QList<DocumentChange> changes;
    for (const DocumentSnapshot &document : std::as_const(candidates)) {
        const QString id = document.id();
        const auto old = state.members.constFind(id);
        const bool wasIn = old != state.members.cend();
        // wasIn is membership before this commit; isIn tests the new data against the query.
        const bool isIn = document.exists && matchesQuery(state.spec, document.data);
        if (!wasIn && !isIn)
            continue;
        // Still in with the same updateTime: nothing changed for this listener.
        if (wasIn && isIn && old->updateTime == document.updateTime)
            continue;
        int oldIndex = -1;
        DocumentSnapshot previous;
        if (wasIn) {
            previous = old.value();
            // The search starts where the previous snapshot sorts, which is its place while the
            // list stays sorted; otherwise indexOfId scans.
            oldIndex = int(indexOfId(state.documents,
                                     id, insertionIndex(state.spec, state.documents, previous)));
            // Removed before the new place is found, so newIndex counts without it. For example,
            // [a,b,c] with a now sorting last gives oldIndex 0, then newIndex 2 in [b,c].
            state.documents.removeAt(oldIndex);
        }
        int newIndex = -1;
        if (isIn) {
            newIndex = int(insertionIndex(state.spec, state.documents, document));
            state.documents.insert(newIndex, document);
            state.members.insert(id, document);
        } else {
            state.members.remove(id);
        }
        const auto type = !wasIn ? DocumentChange::Type::Added
                                 : (isIn ? DocumentChange::Type::Modified
                                         : DocumentChange::Type::Removed);
        // A Removed change carries the previous snapshot; the other types carry the new one.
        changes.append({type, isIn ? document : previous, oldIndex, newIndex});
    }
    // A parked state has no delivery: its result is updated but nothing is sent.
    if (!changes.isEmpty() && state.delivery)
        QueryDelivery::deliver(state.delivery, QuerySnapshot{state.documents, std::move(changes)});
}

void ListenerRegistry::failAll(const DbError &error)
{
    // Each live listener hears the error as its last message. Parked results are dropped too, so
    // the next listener of a query reads the store afresh.
    for (auto &[id, state] : m_queries)
        QueryDelivery::fail(state->delivery, error);
    for (auto &[id, state] : m_documents)
        DocumentDelivery::fail(state->delivery, error);
    m_queries.clear();
    m_documents.clear();
    m_parked.clear();
}

} // namespace zelvanor::docdb::sqlite
