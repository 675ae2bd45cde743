#pragma once

#include "benchmarks/support/big_shop.h"
#include "plugins/document_db/database.h"

#include <QDateTime>
#include <QString>

namespace zelvanor::bench {

// Writes the big shop's records under one store's path: the benchmarks' shared shop, and the
// data folder the idle measurement starts the application on.
class BigShopFill
{
public:
    BigShopFill(docdb::Database &db, QString storePath, BigShopSizes sizes, QDateTime filledAt);
    // The store's document, then its records.
    void run();
    void fillStoreDocument();
    void fillRecords();

private:
    void fillCatalogueAndCustomers();
    void fillInvoices();
    void fillSideRecords();
    // Record i of `count`, dated evenly over the year before the fill.
    docdb::Value datedAt(qint64 i, qint64 count) const;

    docdb::Database &m_db;
    QString m_storePath;
    BigShopSizes m_sizes;
    QDateTime m_filledAt;
};

} // namespace zelvanor::bench
