#pragma once

#include "app/models/chat_message.h"
#include "app/widgets/chat_thread_view_state.h"

#include <QAbstractListModel>

namespace zelvanor {

// The bubbles of a thread, oldest first, for a list view. A new list that only adds messages
// at the end (the usual delivery) inserts just those rows; one that changes nothing shown
// (read flags set by either side) touches no row.
class ChatThreadModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { senderLineRole = Qt::UserRole + 1, ownRole };

    // Whose each bubble is and its sender line come from `rules`, which outlives the model.
    explicit ChatThreadModel(const ChatThreadViewState &rules, QObject *parent = nullptr);

    void setMessages(const QList<ChatMessage> &messages);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Qt::DisplayRole: the message's text.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const ChatThreadViewState &m_rules;
    QList<ChatMessage> m_messages;
};

} // namespace zelvanor
