#pragma once

#include "app/services/chat_service.h"
#include "app/widgets/chat_thread_view_state.h"
#include "engine/subscription.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace zelvanor {

class ChatListView;
class ChatThreadModel;
class CircularProgress;

// One shop's message thread as one side sees it: the bubbles, oldest first and kept at the
// newest, and the input bar under them. Created, it marks the other side's messages read once
// (not awaited); messages that arrive while it lives stay unread for this side.
//
//   new ChatThreadView(storeId, /*asAdmin*/ false, user.fullName);
class ChatThreadView : public QWidget
{
    Q_OBJECT
public:
    ChatThreadView(QString storeId, bool asAdmin, QString senderName, QWidget *parent = nullptr);

    const ChatThreadViewState &state() const { return m_state; }
    QLineEdit *field() const { return m_field; }
    QToolButton *sendButton() const { return m_sendButton; }
    ChatListView *messageList() const { return m_list; }
    // What the message area shows now.
    QWidget *shownArea() const;
    QLabel *emptyLine() const { return m_empty; }
    QLabel *errorLine() const { return m_error; }
    QLabel *sendErrorLine() const { return m_sendError; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildInputBar();
    void messagesArrived(const QList<ChatMessage> &messages);
    void showMessages();
    void streamFailed(const QString &reason);
    void refreshArea();
    void scrollToBottomSoon();
    void send();
    void refreshSending();

    ChatService m_service;
    QString m_senderName;
    ChatThreadViewState m_state;
    Subscription m_messages;
    ChatThreadModel *m_model;
    QStackedLayout *m_area = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_empty = nullptr;
    ChatListView *m_list = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_sendButton = nullptr;
    CircularProgress *m_spinner = nullptr;
    QLabel *m_sendError = nullptr;
};

} // namespace zelvanor
