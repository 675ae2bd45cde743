/*
 * Keeps the thread screen's state apart from any widget: the list shown and whether the stream
 * delivered it, any stream error, and a flag for a running send with its last error. The stream's
 * lists and the newest-messages read fill the same list, and the stream wins: once it has
 * delivered or failed, the newest read is ignored. area() derives the page from these fields
 * alone. Sending is one start followed by one success or failure, one send at a time.
 */
#include "app/widgets/chat_thread_view_state.h"

namespace zelvanor {

void ChatThreadViewState::setMessages(QList<ChatMessage> messages)
{
    m_messages = std::move(messages);
    // Set even for an empty list, so an empty thread shows the empty page rather than loading.
    m_hasList = true;
    m_streamError.reset();
}

bool ChatThreadViewState::setNewest(QList<ChatMessage> newest)
{
    if (m_hasList || m_streamError || newest.isEmpty())
        return false;
    // m_hasList stays false, so the next stream delivery still replaces these messages.
    m_messages = std::move(newest);
    return true;
}

void ChatThreadViewState::setStreamError(const QString &reason)
{
    m_streamError = reason;
    // setNewest already refuses while an error is held; dropping the list keeps old bubbles from
    // coming back, and setMessages clears the error again.
    m_hasList = false;
    m_messages.clear();
}

ChatThreadViewState::Area ChatThreadViewState::area() const
{
    // Checked in order: an error, then loading when the stream has not delivered and no newest
    // messages came. Three newest messages before the stream give list; the stream then delivering
    // an empty list gives empty.
    if (m_streamError)
        return Area::error;
    if (!m_hasList && m_messages.isEmpty())
        return Area::loading;
    return m_messages.isEmpty() ? Area::empty : Area::list;
}

QString ChatThreadViewState::streamErrorText() const
{
    return QStringLiteral("تعذر تحميل الرسائل — تأكد إن صلاحيات Firestore منشورة\n(%1)")
        .arg(m_streamError.value_or(QString()));
}

QString ChatThreadViewState::senderLine(const ChatMessage &message)
{
    // An administrator's message gets a fixed label whatever its stored name; a store message uses
    // its sender's name, or a fixed label when that is empty.
    if (message.fromAdmin)
        return QStringLiteral("مطور البرنامج");
    return message.senderName.isEmpty() ? QStringLiteral("صاحب المحل") : message.senderName;
}

std::optional<QString> ChatThreadViewState::startSend(const QString &fieldText)
{
    // "  hi " becomes "hi"; a field of spaces only is blank and starts nothing.
    const QString text = fieldText.trimmed();
    if (text.isEmpty() || m_sending)
        return std::nullopt;
    m_sending = true;
    // The last failure's text is cleared when the next send starts.
    m_sendError.clear();
    return text;
}

void ChatThreadViewState::sendSucceeded()
{
    m_sending = false;
}

QString ChatThreadViewState::sendFailed(const QString &unsent, const QString &fieldNow,
                                        const QString &reason)
{
    m_sending = false;
    m_sendError = QStringLiteral("ما انرسلت الرسالة، حاول مرة ثانية (%1)").arg(reason);
    // Nothing was typed since, or only spaces: the field gets the unsent text back alone.
    if (fieldNow.trimmed().isEmpty())
        return unsent;
    return unsent + QLatin1Char(' ') + fieldNow;
}

} // namespace zelvanor
