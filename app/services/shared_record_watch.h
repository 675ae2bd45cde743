#pragma once

#include "app/services/live_record_list.h"

#include <QMetaObject>
#include <QObject>

#include <map>
#include <vector>

namespace zelvanor {

// One live list for every screen that watches the same collection: its records are decoded once
// and each screen holds the same implicitly shared list, instead of one decoded copy of years of
// records per screen. The first watcher starts the listener, a later one gets the current list
// at once (after the call returns, as a listener's first delivery comes), and the last one to
// leave stops it. For the thread the screens run on.
template<class Record>
class SharedRecordWatch : public std::enable_shared_from_this<SharedRecordWatch<Record>>
{
public:
    SharedRecordWatch(const docdb::CollectionReference &collection, docdb::Direction direction)
        : m_engine(collection.database().enginePointer()), m_path(collection.path().toString()),
          m_direction(direction)
    {
    }

    static Subscription watch(const docdb::CollectionReference &collection,
                              docdb::Direction direction, RecordListHandler<Record> onList,
                              ListErrorHandler onError)
    {
        std::shared_ptr<SharedRecordWatch> shared = find(collection, direction);
        if (!shared) {
            shared = std::make_shared<SharedRecordWatch>(collection, direction);
            registry().push_back(shared);
            shared->start(collection);
        }
        const quint64 id = shared->add(std::move(onList), std::move(onError));
        // Each watcher's handle keeps the shared list alive; the registry only finds it.
        return Subscription([shared, id] { shared->remove(id); });
    }

private:
    struct Watcher
    {
        RecordListHandler<Record> onList;
        ListErrorHandler onError;
    };

    static std::vector<std::weak_ptr<SharedRecordWatch>> &registry()
    {
        static std::vector<std::weak_ptr<SharedRecordWatch>> watches;
        return watches;
    }

    static std::shared_ptr<SharedRecordWatch> find(const docdb::CollectionReference &collection,
                                                   docdb::Direction direction)
    {
        auto &watches = registry();
        std::erase_if(watches, [](const auto &weak) { return weak.expired(); });
        const QString path = collection.path().toString();
        for (const auto &weak : watches) {
            const auto shared = weak.lock();
            // Same database (not only the same path: a test or a new sign-in opens another).
            if (shared && !shared->m_failed && shared->m_path == path &&
                shared->m_direction == direction &&
                shared->m_engine.lock() == collection.database().enginePointer())
                return shared;
        }
        return nullptr;
    }

    // The listener is a member: it ends with this object and never calls it afterwards.
    void start(const docdb::CollectionReference &collection)
    {
        m_source = watchRecords<Record>(
            collection, m_direction, [this](const QList<Record> &records) { deliver(records); },
            [this](const std::exception &error) { fail(error); });
    }

    quint64 add(RecordListHandler<Record> onList, ListErrorHandler onError)
    {
        const quint64 id = ++m_nextId;
        m_watchers.emplace(id, Watcher{std::move(onList), std::move(onError)});
        if (m_current) {
            // Later, as a listener's first list comes: the caller has its handle by then.
            QMetaObject::invokeMethod(
                &m_context,
                [this, id] {
                    const auto keep = this->shared_from_this();
                    const auto it = m_watchers.find(id);
                    if (it != m_watchers.end() && m_current && it->second.onList) {
                        const QList<Record> records = *m_current;
                        const auto handler = it->second.onList;
                        handler(records);
                    }
                },
                Qt::QueuedConnection);
        }
        return id;
    }

    void remove(quint64 id)
    {
        m_watchers.erase(id);
        if (m_watchers.empty()) {
            // Nobody is left: the listener stops (the registry holds this only weakly).
            m_current.reset();
            m_source.cancel();
        }
    }

    void deliver(const QList<Record> &records)
    {
        // The last watcher may leave from inside a handler: this lives until the loop ends.
        const auto keep = this->shared_from_this();
        m_current = records;
        // A handler may leave, or make another watcher leave, while the others hear.
        std::vector<quint64> ids;
        for (const auto &[id, watcher] : m_watchers)
            ids.push_back(id);
        for (const quint64 id : ids) {
            const auto it = m_watchers.find(id);
            if (it == m_watchers.end() || !it->second.onList)
                continue;
            const auto handler = it->second.onList;
            handler(records);
        }
    }

    void fail(const std::exception &error)
    {
        const auto keep = this->shared_from_this();
        // The list has no value until a new listener delivers; the next watch starts one.
        m_current.reset();
        m_failed = true;
        std::vector<ListErrorHandler> handlers;
        for (const auto &[id, watcher] : m_watchers)
            handlers.push_back(watcher.onError);
        for (const auto &handler : handlers) {
            if (handler)
                handler(error);
        }
    }

    std::weak_ptr<docdb::DatabaseEngine> m_engine;
    QString m_path;
    docdb::Direction m_direction;
    Subscription m_source;
    std::optional<QList<Record>> m_current;
    std::map<quint64, Watcher> m_watchers;
    quint64 m_nextId = 0;
    bool m_failed = false;
    QObject m_context; // a queued first list is dropped with this
};

} // namespace zelvanor
