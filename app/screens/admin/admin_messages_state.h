#pragma once

#include "app/models/store.h"

#include <QHash>
#include <QList>

#include <optional>

namespace zelvanor {

// The administrator's list of shop threads: every shop in the order of the live list of
// shops, each with the number of its messages the administrator has not read. Knows no
// widgets.
class AdminMessagesState
{
public:
    enum class Page { loading, empty, list };

    // A new list of shops; the counts of shops still listed are kept.
    void setStores(QList<Store> stores);
    // A shop's latest count; an error of its count is no count (0).
    void setUnreadCount(const QString &storeId, int count);
    void unreadCountFailed(const QString &storeId);

    // Loading until the first list of shops; a failed list of shops is not shown.
    Page page() const;
    const QList<Store> &stores() const { return m_stores; }
    // 0 until the shop's first count arrives.
    int unreadCount(const QString &storeId) const { return m_counts.value(storeId, 0); }
    // The row of a listed shop, or -1.
    int rowOf(const QString &storeId) const { return m_rows.value(storeId, -1); }

private:
    bool m_hasStores = false;
    QList<Store> m_stores;
    QHash<QString, int> m_rows;
    QHash<QString, int> m_counts;
};

} // namespace zelvanor
