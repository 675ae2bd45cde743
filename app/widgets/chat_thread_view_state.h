#pragma once

#include "app/models/chat_message.h"

#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

// The rules of one side's view of a shop's message thread: what the message area shows, whose
// each bubble is and what its sender line says, and when a typed text is sent. Knows no widgets.
class ChatThreadViewState
{
public:
    enum class Area { loading, error, empty, list };

    explicit ChatThreadViewState(bool asAdmin) : m_asAdmin(asAdmin) {}

    bool asAdmin() const { return m_asAdmin; }

    // A new list from the thread's stream; it ends an error shown before.
    void setMessages(QList<ChatMessage> messages);
    // The thread's newest messages, read apart: shown only until the stream's first list, and
    // only when there are some. Returns whether they are shown.
    bool setNewest(QList<ChatMessage> newest);
    // The stream failed: the list has no value until the next delivery.
    void setStreamError(const QString &reason);
    Area area() const;
    const QList<ChatMessage> &messages() const { return m_messages; }
    // The whole text the area shows for a stream error.
    QString streamErrorText() const;

    // The user's own messages are those of his side.
    bool isOwn(const ChatMessage &message) const { return message.fromAdmin == m_asAdmin; }
    // Every administrator's message is the developer's, whatever its stored name.
    static QString senderLine(const ChatMessage &message);

    // The text to send for what the field holds: trimmed, or nothing when it is blank or a
    // send is under way (the field then keeps what was typed). A text returned starts a send.
    std::optional<QString> startSend(const QString &fieldText);
    void sendSucceeded();
    // A failed send: returns what the field holds afterwards (the unsent text before whatever
    // was typed since), so nothing typed is lost, and keeps the error to show.
    QString sendFailed(const QString &unsent, const QString &fieldNow, const QString &reason);
    bool isSending() const { return m_sending; }
    // The last send's failure, shown under the field until the next send starts.
    const QString &sendError() const { return m_sendError; }

private:
    bool m_asAdmin;
    bool m_hasList = false; // from the stream
    QList<ChatMessage> m_messages;
    std::optional<QString> m_streamError;
    bool m_sending = false;
    QString m_sendError;
};

} // namespace zelvanor
