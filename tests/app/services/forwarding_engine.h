/*
 * Holds another docdb::DatabaseEngine through a shared pointer and implements each engine call
 * shown here by moving its arguments into the same call on that engine. The inner engine's task or
 * Subscription is returned unchanged. Subclasses reach the inner engine through inner() to call it
 * from their own coroutines.
 */
#pragma once

#include "plugins/document_db/database_engine.h"

#include <memory>

namespace zelvanor::testing {

// A real engine seen through a test's wrapper: every call goes to the inner engine unless the
// wrapper overrides it to record or refuse it.
class ForwardingEngine : public docdb::DatabaseEngine
{
public:
    // Expects a non-null engine, because every forwarded call dereferences m_inner without a
    // check.
    explicit ForwardingEngine(std::shared_ptr<docdb::DatabaseEngine> inner)
        : m_inner(std::move(inner))
    {
    }

    QCoro::Task<docdb::DocumentSnapshot> getDocument(docdb::Path document) override
    {
        // Returns the inner engine's task itself instead of awaiting it, so results and exceptions
        // reach the caller's co_await as they are.
        return m_inner->getDocument(std::move(document));
    }
    QCoro::Task<docdb::QuerySnapshot> runQuery(docdb::QuerySpec query) override
    {
        return m_inner->runQuery(std::move(query));
    }
    QCoro::Task<docdb::QuerySnapshot> runQueryOnServer(docdb::QuerySpec query) override
    {
        return m_inner->runQueryOnServer(std::move(query));
    }
    QCoro::Task<qint64> runCount(docdb::QuerySpec query) override
    {
        return m_inner->runCount(std::move(query));
    }
    QCoro::Task<void> commit(QList<docdb::Write> writes) override
    {
        return m_inner->commit(std::move(writes));
    }
    Subscription listenQuery(docdb::QuerySpec query, docdb::QueryListener onNext,
                             docdb::ErrorListener onError) override
    {
        // The listeners go straight to the inner engine, so the Subscription returned is that
        // engine's own.
        return m_inner->listenQuery(std::move(query), std::move(onNext), std::move(onError));
    }
    Subscription listenDocument(docdb::Path document, docdb::DocumentListener onNext,
                                docdb::ErrorListener onError) override
    {
        return m_inner->listenDocument(std::move(document), std::move(onNext), std::move(onError));
    }

protected:
    // Subclasses copy this pointer into static coroutines, which keeps the inner engine alive for
    // as long as their tasks run.
    const std::shared_ptr<docdb::DatabaseEngine> &inner() const { return m_inner; }

private:
    std::shared_ptr<docdb::DatabaseEngine> m_inner;
};

} // namespace zelvanor::testing
