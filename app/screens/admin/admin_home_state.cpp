#include "app/screens/admin/admin_home_state.h"

#include <algorithm>

namespace zelvanor {

void AdminHomeState::setStores(QList<Store> stores)
{
    m_stores = std::move(stores);
}

QList<Store> AdminHomeState::visibleStores() const
{
    QList<Store> visible;
    if (!m_stores)
        return visible;
    for (const Store &store : *m_stores) {
        if (matches(store, m_searchText))
            visible.append(store);
    }
    return visible;
}

qsizetype AdminHomeState::totalAccounts() const
{
    return m_stores ? m_stores->size() : 0;
}

bool AdminHomeState::matches(const Store &store, const QString &text)
{
    for (const QString *field : {&store.storeName, &store.ownerName, &store.ownerPhone,
                                 &store.managerUsername, &store.id}) {
        if (field->contains(text, Qt::CaseSensitive))
            return true;
    }
    return false;
}

int AdminHomeState::rowEntranceDelayMs(qsizetype index)
{
    return 40 * int(std::min<qsizetype>(std::max<qsizetype>(index, 0), 8));
}

} // namespace zelvanor
