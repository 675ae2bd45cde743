#pragma once

#include "plugins/document_db/database_engine.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

namespace zelvanor::docdb::sqlite {

// Hands a listener's snapshots from the worker to the thread that started listening. Shared by
// the subscription, the worker and every snapshot in flight; once inactive nothing more arrives.
template<typename Snapshot>
class ListenerDelivery
{
public:
    ListenerDelivery(std::function<void(const Snapshot &)> onNext, ErrorListener onError)
        : m_receiver(new QObject), m_onNext(std::move(onNext)), m_onError(std::move(onError))
    {
    }
    ListenerDelivery(const ListenerDelivery &) = delete;
    ListenerDelivery &operator=(const ListenerDelivery &) = delete;
    ~ListenerDelivery()
    {
        // A snapshot still queued when the application shuts down is destroyed under Qt's
        // posted-event lock; posting the receiver's deletion then would deadlock.
        if (!QCoreApplication::closingDown())
            m_receiver->deleteLater();
    }

    bool isActive() const { return m_active.load(); }
    void deactivate() { m_active.store(false); }

    static void deliver(const std::shared_ptr<ListenerDelivery> &self, Snapshot snapshot)
    {
        QMetaObject::invokeMethod(
            self->m_receiver,
            [self, snapshot = std::move(snapshot)] {
                if (self->isActive() && self->m_onNext)
                    self->m_onNext(snapshot);
            },
            Qt::QueuedConnection);
    }
    // A failed listener stops: the error is the last thing it hears.
    static void fail(const std::shared_ptr<ListenerDelivery> &self, DbError error)
    {
        QMetaObject::invokeMethod(
            self->m_receiver,
            [self, error = std::move(error)] {
                if (self->m_active.exchange(false) && self->m_onError)
                    self->m_onError(error);
            },
            Qt::QueuedConnection);
    }

private:
    QObject *m_receiver; // lives on the listening thread
    std::atomic<bool> m_active{true};
    std::function<void(const Snapshot &)> m_onNext;
    ErrorListener m_onError;
};

using QueryDelivery = ListenerDelivery<QuerySnapshot>;
using DocumentDelivery = ListenerDelivery<DocumentSnapshot>;

} // namespace zelvanor::docdb::sqlite
