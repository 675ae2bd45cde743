#pragma once

#include "tests/app/services/forwarding_engine.h"

#include <QStringList>

#include <memory>

namespace zelvanor::testing {

// A real engine that refuses, as a server would, every commit writing under one of the given
// paths, and records the collection of each write it was asked for, refused or not, in order.
// The embedded engine cannot be made to fail a single write any other way.
class FailingWritesEngine : public ForwardingEngine
{
public:
    using ForwardingEngine::ForwardingEngine;

    // "stores/shop1/expenses" refuses every commit with a write in that collection.
    void refuseWritesUnder(QStringList prefixes) { m_refused = std::move(prefixes); }
    const QStringList &requestedCollections() const { return m_requested; }

    QCoro::Task<void> commit(QList<docdb::Write> writes) override
    {
        bool refuse = false;
        for (const docdb::Write &write : std::as_const(writes)) {
            const QString path = write.document.toString();
            m_requested.append(write.document.parent().toString());
            for (const QString &prefix : std::as_const(m_refused))
                refuse = refuse || path.startsWith(prefix + QLatin1Char('/'));
        }
        return commitUnlessRefused(inner(), std::move(writes), refuse);
    }

private:
    // The refusal is thrown from inside the task, where a caller's co_await receives it.
    static QCoro::Task<void> commitUnlessRefused(std::shared_ptr<docdb::DatabaseEngine> inner,
                                                 QList<docdb::Write> writes, bool refuse)
    {
        if (refuse)
            throw docdb::DbError(docdb::ErrorCode::PermissionDenied,
                                 QStringLiteral("refused by the test"));
        co_await inner->commit(std::move(writes));
    }

    QStringList m_refused;
    QStringList m_requested;
};

} // namespace zelvanor::testing
