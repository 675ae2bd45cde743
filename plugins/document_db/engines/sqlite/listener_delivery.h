#pragma once

#include "plugins/document_db/database_engine.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <memory>
#include <mutex>
#include <utility>

namespace zelvanor::docdb::sqlite {

// Hands a listener's snapshots from the worker to the thread that started listening.
//
// The subscription and the worker own it; a queued snapshot only points at it weakly. Qt
// destroys the events still queued at exit while holding its event-queue lock, so nothing
// that may post an event or take that lock (the receiver, the callbacks and whatever they
// capture) may end there. They end in close(), called by the subscription on the listening
// thread, where the receiver is deleted at once and takes its queued snapshots with it.
template<typename Snapshot>
class ListenerDelivery
{
public:
    ListenerDelivery(std::function<void(const Snapshot &)> onNext, ErrorListener onError)
        : m_receiver(new QObject),
          m_callbacks(std::make_shared<const Callbacks>(
              Callbacks{std::move(onNext), std::move(onError)}))
    {
    }
    ListenerDelivery(const ListenerDelivery &) = delete;
    ListenerDelivery &operator=(const ListenerDelivery &) = delete;
    ~ListenerDelivery() { close(); }

    // Nothing is heard after this. Releases the callbacks on the calling thread.
    void close()
    {
        QObject *receiver = nullptr;
        std::shared_ptr<const Callbacks> callbacks;
        {
            std::lock_guard lock(m_mutex);
            receiver = std::exchange(m_receiver, nullptr);
            callbacks = std::move(m_callbacks);
        }
        if (!receiver)
            return;
        if (receiver->thread() == QThread::currentThread())
            delete receiver;
        else
            receiver->deleteLater();
    }

    static void deliver(const std::shared_ptr<ListenerDelivery> &self, Snapshot snapshot)
    {
        self->post([weak = std::weak_ptr(self), snapshot = std::move(snapshot)] {
            const auto live = weak.lock();
            // A local reference: the callback may close its own subscription.
            const auto callbacks = live ? live->callbacks() : nullptr;
            if (callbacks && callbacks->onNext)
                callbacks->onNext(snapshot);
        });
    }
    // A failed listener stops: the error is the last thing it hears.
    static void fail(const std::shared_ptr<ListenerDelivery> &self, DbError error)
    {
        self->post([weak = std::weak_ptr(self), error = std::move(error)] {
            const auto live = weak.lock();
            const auto callbacks = live ? live->takeCallbacks() : nullptr;
            if (callbacks && callbacks->onError)
                callbacks->onError(error);
        });
    }

private:
    struct Callbacks
    {
        std::function<void(const Snapshot &)> onNext;
        ErrorListener onError;
    };

    template<typename Function>
    void post(Function function)
    {
        // Under the lock: close() must not delete the receiver while it is being posted to.
        std::lock_guard lock(m_mutex);
        if (m_receiver)
            QMetaObject::invokeMethod(m_receiver, std::move(function), Qt::QueuedConnection);
    }

    std::shared_ptr<const Callbacks> callbacks()
    {
        std::lock_guard lock(m_mutex);
        return m_callbacks;
    }

    std::shared_ptr<const Callbacks> takeCallbacks()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_callbacks, nullptr);
    }

    std::mutex m_mutex;
    QObject *m_receiver; // lives on the listening thread; owned until close()
    std::shared_ptr<const Callbacks> m_callbacks; // null once closed or failed
};

using QueryDelivery = ListenerDelivery<QuerySnapshot>;
using DocumentDelivery = ListenerDelivery<DocumentSnapshot>;

} // namespace zelvanor::docdb::sqlite
