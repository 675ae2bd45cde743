/*
 * Reads and writes the message thread under a shop's document. ChatService keeps only the store
 * id; on each call it resolves the collection from the default backend app through messagesOf and
 * delegates to a free function. Each message carries readByAdmin and readByStore flags: sending
 * sets the sender's own flag, counting looks at the other side's messages that this side has not
 * read, and marking read sets this side's flag on the other side's messages.
 */
#include "app/services/chat_service.h"

#include "app/app_services.h"
#include "plugins/backend_core/backend.h"

#include <stdexcept>

namespace zelvanor {

namespace {

docdb::CollectionReference messagesOf(const QString &storeId)
{
    // Throws std::logic_error when the default app is absent, so every public method fails the
    // same way before touching the database.
    backend::BackendApp *app = AppServices::backend().defaultApp();
    if (!app)
        throw std::logic_error("the default backend app is not initialised");
    return app->database()
        .collection(QStringLiteral("stores"))
        .document(storeId)
        .collection(QStringLiteral("messages"));
}

// Counts messages from the other side whose flag for this side is false. Example: with forAdmin
// true, a shop message with readByAdmin false counts, and an admin message never counts.
int unreadCount(const QList<ChatMessage> &messages, bool forAdmin)
{
    int count = 0;
    for (const ChatMessage &message : messages) {
        const bool read = forAdmin ? message.readByAdmin : message.readByStore;
        if (message.fromAdmin != forAdmin && !read)
            ++count;
    }
    return count;
}

QCoro::Task<QList<ChatMessage>> newestOf(docdb::CollectionReference messages, int count)
{
    const docdb::QuerySnapshot newest =
        co_await messages.orderBy(QStringLiteral("createdAt"), docdb::Direction::Descending)
            .limit(count)
            .get();
    QList<ChatMessage> list;
    list.reserve(newest.documents.size());
    // The query returns newest first; walking it backwards gives oldest first.
    for (auto it = newest.documents.crbegin(); it != newest.documents.crend(); ++it)
        list.append(ChatMessage::fromDoc(*it));
    co_return list;
}

QCoro::Task<void> addMessage(docdb::CollectionReference messages, ChatMessage message)
{
    co_await messages.add(message.toDoc());
}

// One read of the side's messages, then one batch for every one whose flag is not exactly
// true; nothing is written when all are read.
QCoro::Task<void> markSideRead(docdb::CollectionReference messages, QString key, bool fromAdmin)
{
    const docdb::QuerySnapshot side =
        co_await messages.where(QStringLiteral("fromAdmin"), fromAdmin).get();
    docdb::WriteBatch batch = messages.database().batch();
    for (const docdb::DocumentSnapshot &document : side.documents) {
        const std::optional<docdb::Value> flag = document.field(key);
        if (flag && flag->isBoolean() && flag->booleanValue())
            continue;
        docdb::Map fields;
        fields.insert(key, true);
        batch.update(messages.document(document.id()), std::move(fields));
    }
    if (batch.size() == 0)
        co_return;
    co_await batch.commit();
}

} // namespace

ChatService::ChatService(QString storeId) : m_storeId(std::move(storeId)) {}

QCoro::Task<QList<ChatMessage>> ChatService::newestMessages(int count) const
{
    return newestOf(messagesOf(m_storeId), count);
}

Subscription ChatService::watchMessages(RecordListHandler<ChatMessage> onList,
                                        ListErrorHandler onError) const
{
    return watchRecords<ChatMessage>(messagesOf(m_storeId), docdb::Direction::Ascending,
                                     std::move(onList), std::move(onError));
}

Subscription ChatService::watchUnreadCount(bool forAdmin, std::function<void(int)> onCount,
                                           ListErrorHandler onError) const
{
    return watchMessages(
        [forAdmin, onCount = std::move(onCount)](const QList<ChatMessage> &messages) {
            // A copy is tested, so an empty onCount drops the count instead of being called.
            if (const auto handler = onCount)
                handler(unreadCount(messages, forAdmin));
        },
        std::move(onError));
}

QCoro::Task<void> ChatService::sendMessage(bool fromAdmin, QString senderName, QString text) const
{
    ChatMessage message;
    message.text = std::move(text);
    message.fromAdmin = fromAdmin;
    message.senderName = std::move(senderName);
    message.readByAdmin = fromAdmin;
    message.readByStore = !fromAdmin;
    return addMessage(messagesOf(m_storeId), std::move(message));
}

QCoro::Task<void> ChatService::markReadByStore() const
{
    return markRead(QStringLiteral("readByStore"), true);
}

QCoro::Task<void> ChatService::markReadByAdmin() const
{
    return markRead(QStringLiteral("readByAdmin"), false);
}

QCoro::Task<void> ChatService::markRead(QString key, bool fromAdmin) const
{
    return markSideRead(messagesOf(m_storeId), std::move(key), fromAdmin);
}

} // namespace zelvanor
