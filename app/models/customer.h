#pragma once

#include "plugins/document_db/snapshot.h"

#include <QString>

namespace zelvanor {

// A customer with a balance (stores/{storeId}/customers/{id}); created by a credit sale.
struct Customer
{
    QString id;
    QString name;
    QString phone; // as typed at the sale: later credit sales find the customer by this text
    double debt = 0;
    qint64 ordersCount = 0; // credit sales recorded for the customer

    bool isDebtor() const { return debt > 0; }

    static Customer fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
