#pragma once

#include <QWidget>

namespace zelvanor {

class ChatThreadView;

// The shop's "messages" section: its own thread with the administrator, as the shop, on one
// rounded card. The shell builds it once per sign-in, so its thread view marks the
// administrator's messages read shortly after sign-in.
class MessagesScreen : public QWidget
{
    Q_OBJECT
public:
    MessagesScreen(const QString &storeId, const QString &senderName, QWidget *parent = nullptr);

    ChatThreadView *thread() const { return m_thread; }

private:
    ChatThreadView *m_thread;
};

} // namespace zelvanor
