/*
 * Holds the thread's messages for the list view and, on each new list, changes as little of the
 * view as it can. It compares the new list with the old one, message by message from the top, and
 * then resets, swaps the list silently, or inserts only the rows added at the end. The sender line
 * and whether a bubble is the user's own come from the rules object.
 */
#include "app/widgets/chat_thread_model.h"

namespace zelvanor {

namespace {

// Two messages match when the three fields a bubble shows are equal; any other field of a message
// may change without counting as a change.
bool looksTheSame(const ChatMessage &a, const ChatMessage &b)
{
    return a.fromAdmin == b.fromAdmin && a.text == b.text && a.senderName == b.senderName;
}

} // namespace

ChatThreadModel::ChatThreadModel(const ChatThreadViewState &rules, QObject *parent)
    : QAbstractListModel(parent), m_rules(rules)
{
}

void ChatThreadModel::setMessages(const QList<ChatMessage> &messages)
{
    // Counts the leading messages that are unchanged: an old list of 5 and a new one of 7 whose
    // first 5 match give same = 5.
    const qsizetype kept = std::min(m_messages.size(), messages.size());
    qsizetype same = 0;
    while (same < kept && looksTheSame(m_messages[same], messages[same]))
        ++same;
    // An old row changed or was dropped, and a reset is the only signal that covers that: old 5
    // and new 4 give same of at most 4, so the model resets.
    if (same < m_messages.size()) {
        beginResetModel();
        m_messages = messages;
        endResetModel();
        return;
    }
    // Every old row matches and none was added, so the list is replaced with no signal and no row
    // repaints.
    if (messages.size() == m_messages.size()) {
        m_messages = messages;
        return;
    }
    // Only rows were added at the end: old 5 and new 7 insert rows 5 to 6.
    beginInsertRows({}, int(m_messages.size()), int(messages.size() - 1));
    m_messages = messages;
    endInsertRows();
}

int ChatThreadModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant ChatThreadModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const ChatMessage &message = m_messages[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return message.text;
    case senderLineRole:
        return ChatThreadViewState::senderLine(message);
    case ownRole:
        return m_rules.isOwn(message);
    default:
        return {};
    }
}

} // namespace zelvanor
