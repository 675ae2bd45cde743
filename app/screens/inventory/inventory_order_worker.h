#pragma once

#include "app/models/product.h"
#include "app/screens/inventory/inventory_view_order.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zelvanor {

// Column orders made for one live list away from the GUI thread.
struct InventoryReadyOrders
{
    quint64 generation = 0; // of the list they were made for
    std::vector<std::pair<InventorySortField, std::vector<int>>> ascending;
};

// Sorts a new live list by the columns not yet tapped on a pool thread, so that the first tap
// finds its order made. One list at a time: a list that arrives meanwhile waits, and only the
// latest waiting one is sorted.
class InventoryOrderWorker : public QObject
{
    Q_OBJECT
public:
    explicit InventoryOrderWorker(std::function<void(InventoryReadyOrders)> onReady,
                                  QObject *parent = nullptr);
    ~InventoryOrderWorker() override;

    void request(quint64 generation, std::shared_ptr<const QList<Product>> products,
                 std::vector<InventorySortField> fields);
    bool isBusy() const { return m_busy; }

    // What the pool thread runs.
    static InventoryReadyOrders makeOrders(quint64 generation,
                                           std::shared_ptr<const QList<Product>> products,
                                           std::vector<InventorySortField> fields);

private:
    struct Request
    {
        quint64 generation;
        std::shared_ptr<const QList<Product>> products;
        std::vector<InventorySortField> fields;
    };
    void start(Request request);
    void onFinished();

    std::function<void(InventoryReadyOrders)> m_onReady;
    QFutureWatcher<InventoryReadyOrders> m_watcher;
    std::optional<Request> m_waiting;
    // Until the result is handed over on this thread, not merely made.
    bool m_busy = false;
};

} // namespace zelvanor
