#pragma once

#include "app/screens/admin/admin_messages_state.h"

#include <QAbstractListModel>

namespace zelvanor {

// The administrator's messages page as list rows: one per shop, with its unread count.
class StoreThreadsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { unreadCountRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    const AdminMessagesState &state() const { return m_state; }
    void setStores(QList<Store> stores);
    void setUnreadCount(const QString &storeId, int count);
    void unreadCountFailed(const QString &storeId);
    const Store &storeAt(int row) const { return m_state.stores().at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    // Qt::DisplayRole: the shop's name.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void countChanged(const QString &storeId);

    AdminMessagesState m_state;
};

} // namespace zelvanor
