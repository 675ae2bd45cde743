#pragma once

#include "plugins/document_db/database_engine.h"
#include "plugins/document_db/engines/firestore/firestore_settings.h"

#include <memory>

namespace zelvanor::docdb::firestore {

class FirestoreClient;

// Cloud Firestore (or its emulator) over gRPC, behind the database interface.
class FirestoreEngine : public DatabaseEngine
{
public:
    explicit FirestoreEngine(FirestoreSettings settings);
    ~FirestoreEngine() override;

    QCoro::Task<DocumentSnapshot> getDocument(Path document) override;
    QCoro::Task<QuerySnapshot> runQuery(QuerySpec query) override;
    QCoro::Task<qint64> runCount(QuerySpec query) override;
    QCoro::Task<void> commit(QList<Write> writes) override;

    Subscription listenQuery(QuerySpec query, QueryListener onNext,
                             ErrorListener onError) override;
    Subscription listenDocument(Path document, DocumentListener onNext,
                                ErrorListener onError) override;

private:
    std::shared_ptr<FirestoreClient> m_client;
};

} // namespace zelvanor::docdb::firestore
