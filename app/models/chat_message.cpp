/*
 * Maps a chat message's text, sender and two read flags to and from a document map.
 */
#include "app/models/chat_message.h"

#include "app/models/record_fields.h"

namespace zelvanor {

ChatMessage ChatMessage::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    ChatMessage message;
    message.text = fields::text(data, QStringLiteral("text"));
    message.fromAdmin = fields::boolean(data, QStringLiteral("fromAdmin"));
    message.senderName = fields::text(data, QStringLiteral("senderName"));
    // Each side of the thread has its own read flag, read and written separately.
    message.readByAdmin = fields::boolean(data, QStringLiteral("readByAdmin"));
    message.readByStore = fields::boolean(data, QStringLiteral("readByStore"));
    return message;
}

docdb::Map ChatMessage::toDoc() const
{
    return {
        {QStringLiteral("text"), text},
        {QStringLiteral("fromAdmin"), fromAdmin},
        {QStringLiteral("senderName"), senderName},
        {QStringLiteral("readByAdmin"), readByAdmin},
        {QStringLiteral("readByStore"), readByStore},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
