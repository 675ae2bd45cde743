#pragma once

#include "tests/app/services/forwarding_engine.h"

#include <QCoro/QCoroSignal>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <utility>

namespace zelvanor::testing {

// A real engine that refuses, as a server would, every commit writing under one of the given
// paths, and records the collection of each write it was asked for, refused or not, in order,
// and the path of each single document read. The embedded engine cannot be made to fail a single
// write any other way.
class FailingWritesEngine : public ForwardingEngine
{
public:
    using ForwardingEngine::ForwardingEngine;

    // "stores/shop1/expenses" refuses every commit with a write in that collection.
    void refuseWritesUnder(QStringList prefixes) { m_refused = std::move(prefixes); }
    const QStringList &requestedCollections() const { return m_requested; }
    const QStringList &documentReads() const { return m_reads; }

    // Every document read waits until releaseReads(), as over a slow network.
    void holdReads()
    {
        m_readGate = std::make_shared<QTimer>();
        m_readGate->setSingleShot(true);
    }
    void releaseReads()
    {
        if (const std::shared_ptr<QTimer> gate = std::exchange(m_readGate, nullptr))
            gate->start(0);
    }

    QCoro::Task<docdb::DocumentSnapshot> getDocument(docdb::Path document) override
    {
        m_reads.append(document.toString());
        if (!m_readGate)
            return ForwardingEngine::getDocument(std::move(document));
        return readAfter(m_readGate, inner(), std::move(document));
    }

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
    static QCoro::Task<docdb::DocumentSnapshot>
    readAfter(std::shared_ptr<QTimer> gate, std::shared_ptr<docdb::DatabaseEngine> inner,
              docdb::Path document)
    {
        co_await qCoro(gate.get(), &QTimer::timeout);
        co_return co_await inner->getDocument(std::move(document));
    }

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
    QStringList m_reads;
    std::shared_ptr<QTimer> m_readGate;
};

} // namespace zelvanor::testing
