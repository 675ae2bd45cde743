#include "app/screens/admin/admin_messages_state.h"

namespace zelvanor {

void AdminMessagesState::setStores(QList<Store> stores)
{
    m_stores = std::move(stores);
    m_hasStores = true;
    m_rows.clear();
    QHash<QString, int> kept;
    for (qsizetype i = 0; i < m_stores.size(); ++i) {
        const QString &id = m_stores[i].id;
        m_rows.insert(id, int(i));
        if (const auto count = m_counts.constFind(id); count != m_counts.cend())
            kept.insert(id, *count);
    }
    m_counts = std::move(kept);
}

void AdminMessagesState::setUnreadCount(const QString &storeId, int count)
{
    if (m_rows.contains(storeId))
        m_counts.insert(storeId, count);
}

void AdminMessagesState::unreadCountFailed(const QString &storeId)
{
    m_counts.remove(storeId);
}

AdminMessagesState::Page AdminMessagesState::page() const
{
    if (!m_hasStores)
        return Page::loading;
    return m_stores.isEmpty() ? Page::empty : Page::list;
}

} // namespace zelvanor
