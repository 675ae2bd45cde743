#pragma once

#include "app/models/store.h"
#include "app/widgets/modal_layer.h"

namespace zelvanor {

class ChatThreadView;

// One shop's thread for the administrator, in a 460 x 600 card over the window. Each opening
// makes a new thread view, which marks the shop's messages read by the administrator.
class AdminChatDialog : public ModalLayer
{
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 600;

    AdminChatDialog(QWidget *context, const Store &store, const QString &adminName);

    static AdminChatDialog *open(QWidget *context, const Store &store, const QString &adminName);

    const Store &store() const { return m_store; }
    ChatThreadView *thread() const { return m_thread; }

    void setVisible(bool visible) override;

protected:
    void relayout() override;

private:
    Store m_store;
    ChatThreadView *m_thread;
};

} // namespace zelvanor
