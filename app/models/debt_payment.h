#pragma once

#include "plugins/document_db/snapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zelvanor {

// A customer's payment against his debt (stores/{storeId}/payments); keeps no id.
struct DebtPayment
{
    QString customerId;
    QString customerName; // at the time of payment
    double amount = 0;
    std::optional<QDateTime> createdAt;

    static DebtPayment fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
