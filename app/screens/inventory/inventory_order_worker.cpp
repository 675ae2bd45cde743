/*
 * Runs makeOrders on the global thread pool through QtConcurrent and passes each result to the
 * onReady callback on the owning thread. Only one job runs at a time. A request that arrives while
 * m_busy is set replaces any earlier waiting one, and onFinished starts the waiting request before
 * it hands on the finished result.
 */
#include "app/screens/inventory/inventory_order_worker.h"

#include <QtConcurrent/QtConcurrentRun>

namespace zelvanor {

InventoryOrderWorker::InventoryOrderWorker(std::function<void(InventoryReadyOrders)> onReady,
                                           QObject *parent)
    : QObject(parent), m_onReady(std::move(onReady))
{
    // The watcher emits finished on this object's thread, so onFinished and onReady both run there
    // and not on the pool thread.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &InventoryOrderWorker::onFinished);
}

// A sort still running holds its own share of the list; its result is dropped.
InventoryOrderWorker::~InventoryOrderWorker() = default;

void InventoryOrderWorker::request(quint64 generation,
                                   std::shared_ptr<const QList<Product>> products,
                                   std::vector<InventorySortField> fields)
{
    Request next{generation, std::move(products), std::move(fields)};
    if (m_busy) {
        m_waiting = std::move(next);
        return;
    }
    start(std::move(next));
}

void InventoryOrderWorker::start(Request request)
{
    m_busy = true;
    m_watcher.setFuture(QtConcurrent::run(&InventoryOrderWorker::makeOrders, request.generation,
                                          std::move(request.products), std::move(request.fields)));
}

void InventoryOrderWorker::onFinished()
{
    // m_busy is cleared before a waiting request is considered, because start sets it again for
    // that request.
    InventoryReadyOrders orders = m_watcher.future().takeResult();
    m_busy = false;
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
    }
    // The callback runs after the next job has been queued, so a request made from inside the
    // callback simply becomes the waiting one.
    m_onReady(std::move(orders));
}

InventoryReadyOrders
InventoryOrderWorker::makeOrders(quint64 generation, std::shared_ptr<const QList<Product>> products,
                                 std::vector<InventorySortField> fields)
{
    InventoryReadyOrders orders{generation, {}};
    for (const InventorySortField field : fields)
        orders.ascending.emplace_back(field, inventory_order::ascending(*products, field));
    return orders;
}

} // namespace zelvanor
