#pragma once

#include "plugins/document_db/engines/sqlite/listener_delivery.h"

#include <QHash>
#include <QList>

#include <deque>
#include <map>
#include <memory>

namespace zelvanor::docdb::sqlite {

class DocumentStore;

// The live listeners of one engine, on its worker thread. Each query listener keeps its current
// result, so a commit costs only the documents it changed.
class ListenerRegistry
{
public:
    ListenerRegistry();
    ~ListenerRegistry();

    // Parked results count: they are kept current too.
    bool isEmpty() const { return m_queries.empty() && m_documents.empty() && m_parked.empty(); }

    // Delivers the current result at once.
    void addQuery(quint64 id, QuerySpec query, std::shared_ptr<QueryDelivery> delivery,
                  DocumentStore &store);
    void addDocument(quint64 id, Path document, std::shared_ptr<DocumentDelivery> delivery,
                     DocumentStore &store);
    // A dropped query listener's result is parked for a while and kept current without being
    // delivered, so listening again to the same query (a screen opened again) starts from it
    // instead of reading and sorting the whole collection.
    void remove(quint64 id);

    // Brings every listener up to date with the changes logged since the previous refresh.
    void refresh(DocumentStore &store);
    // Forgets parked results nobody came back for, and first snapshots' changes the listening
    // thread has long had.
    void dropExpiredParked();
    // Every listener hears the error and stops.
    void failAll(const DbError &error);

private:
    struct QueryState;
    struct DocumentState;

    void refreshQuery(QueryState &state, const QList<DocumentSnapshot> &changed,
                      DocumentStore &store, bool everything);
    std::unique_ptr<QueryState> takeParked(const QuerySpec &query, DocumentStore &store);

    std::map<quint64, std::unique_ptr<QueryState>> m_queries;
    std::map<quint64, std::unique_ptr<DocumentState>> m_documents;
    std::deque<std::unique_ptr<QueryState>> m_parked; // the most recently dropped last
};

} // namespace zelvanor::docdb::sqlite
