/*
 * Shows the shop's chat thread inside one card, with 26-pixel page margins, laid out right to
 * left.
 */
#include "app/screens/messages/messages_screen.h"

#include "app/widgets/chat_thread_view.h"
#include "app/widgets/surface_card.h"

#include <QVBoxLayout>

namespace zelvanor {

MessagesScreen::MessagesScreen(const QString &storeId, const QString &senderName, QWidget *parent)
    : QWidget(parent), m_thread(new ChatThreadView(storeId, false, senderName))
{
    setObjectName(QStringLiteral("messagesScreen"));
    setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(26, 26, 26, 26);
    auto *card = new SurfaceCard;
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(0, 0, 0, 0);
    // The thread view is created without a parent and is reparented into the card here.
    inside->addWidget(m_thread);
    outer->addWidget(card);
}

} // namespace zelvanor
