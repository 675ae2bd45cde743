#pragma once

#include "app/models/chat_message.h"
#include "app/services/live_record_list.h"
#include "engine/subscription.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace zelvanor {

// The one message thread between a shop and the administrator (stores/{storeId}/messages),
// used by both sides. Holds nothing but the store id.
class ChatService
{
public:
    explicit ChatService(QString storeId);

    const QString &storeId() const { return m_storeId; }

    // The newest `count` messages alone, oldest first: a long thread's end, read before the
    // rest of it.
    QCoro::Task<QList<ChatMessage>> newestMessages(int count) const;
    // Oldest first.
    Subscription watchMessages(RecordListHandler<ChatMessage> onList,
                               ListErrorHandler onError = {}) const;
    // The other side's messages not yet read by this side, counted on every snapshot.
    Subscription watchUnreadCount(bool forAdmin, std::function<void(int)> onCount,
                                  ListErrorHandler onError = {}) const;
    // The sender's own read flag is set, the other side's is not.
    QCoro::Task<void> sendMessage(bool fromAdmin, QString senderName, QString text) const;
    // The shop reads the administrator's messages.
    QCoro::Task<void> markReadByStore() const;
    // The administrator reads the shop's messages.
    QCoro::Task<void> markReadByAdmin() const;

private:
    QCoro::Task<void> markRead(QString key, bool fromAdmin) const;

    QString m_storeId;
};

} // namespace zelvanor
