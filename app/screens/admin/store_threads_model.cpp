/*
 * Exposes AdminMessagesState as a flat list model. Replacing the stores resets the whole model. A
 * new unread count, or its failure, signals only the one row that changed, under unreadCountRole.
 */
#include "app/screens/admin/store_threads_model.h"

namespace zelvanor {

void StoreThreadsModel::setStores(QList<Store> stores)
{
    beginResetModel();
    m_state.setStores(std::move(stores));
    endResetModel();
}

void StoreThreadsModel::setUnreadCount(const QString &storeId, int count)
{
    m_state.setUnreadCount(storeId, count);
    countChanged(storeId);
}

void StoreThreadsModel::unreadCountFailed(const QString &storeId)
{
    m_state.unreadCountFailed(storeId);
    countChanged(storeId);
}

void StoreThreadsModel::countChanged(const QString &storeId)
{
    const int row = m_state.rowOf(storeId);
    // A negative row means no listed shop has that id, so nothing is signalled.
    if (row >= 0)
        emit dataChanged(index(row), index(row), {unreadCountRole});
}

int StoreThreadsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_state.stores().size());
}

QVariant StoreThreadsModel::data(const QModelIndex &index, int role) const
{
    // A row past the list's end gets an empty value.
    if (!index.isValid() || index.row() >= m_state.stores().size())
        return {};
    const Store &store = m_state.stores().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return store.storeName;
    case unreadCountRole:
        return m_state.unreadCount(store.id);
    default:
        return {};
    }
}

} // namespace zelvanor
