#pragma once

#include "engine/subscription.h"
#include "plugins/document_db/error.h"
#include "plugins/document_db/query_spec.h"
#include "plugins/document_db/snapshot.h"
#include "plugins/document_db/write.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace zelvanor::docdb {

using QueryListener = std::function<void(const QuerySnapshot &)>;
using DocumentListener = std::function<void(const DocumentSnapshot &)>;
using ErrorListener = std::function<void(const DbError &)>;

// What an engine (embedded SQLite, hosted Firestore) implements. Operations run off the GUI
// thread and resume the awaiting coroutine on the thread that started them; failures are thrown
// as DbError. Listeners get the current result first, then one snapshot after each commit that
// changes it, in commit order, on the GUI thread. Every server timestamp of one commit is the
// same commit time.
class DatabaseEngine
{
public:
    virtual ~DatabaseEngine() = default;

    virtual QCoro::Task<DocumentSnapshot> getDocument(Path document) = 0;
    virtual QCoro::Task<QuerySnapshot> runQuery(QuerySpec query) = 0;
    // The service's own answer, never a local cache's (without this client's writes still on
    // their way to it); fails with unavailable when the service cannot be reached.
    virtual QCoro::Task<QuerySnapshot> runQueryOnServer(QuerySpec query) = 0;
    virtual QCoro::Task<qint64> runCount(QuerySpec query) = 0;
    // All writes land together or none does.
    virtual QCoro::Task<void> commit(QList<Write> writes) = 0;

    virtual Subscription listenQuery(QuerySpec query, QueryListener onNext,
                                     ErrorListener onError) = 0;
    virtual Subscription listenDocument(Path document, DocumentListener onNext,
                                        ErrorListener onError) = 0;
};

} // namespace zelvanor::docdb
