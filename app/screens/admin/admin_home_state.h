#pragma once

#include "app/models/store.h"

#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

// The console's table: the latest live list of every shop and the search over it.
class AdminHomeState
{
public:
    // True once the live list has delivered at least once.
    bool hasStores() const { return m_stores.has_value(); }
    void setStores(QList<Store> stores);

    const QString &searchText() const { return m_searchText; }
    // Kept exactly as typed: no trimming, letter case significant.
    void setSearchText(QString text) { m_searchText = std::move(text); }

    // The shops that match the search, in the live list's order.
    QList<Store> visibleStores() const;
    // Every shop of the list, whatever the search.
    qsizetype totalAccounts() const;

    // The text occurs in the shop's name, owner, phone, user name or id.
    static bool matches(const Store &store, const QString &text);
    // Row i's entrance waits 40 ms per row above it, at most eight rows' worth.
    static int rowEntranceDelayMs(qsizetype index);

private:
    std::optional<QList<Store>> m_stores;
    QString m_searchText;
};

} // namespace zelvanor
