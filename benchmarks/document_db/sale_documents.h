#pragma once

#include "plugins/document_db/value.h"

#include <QString>

namespace zelvanor::bench {

// The shop the document database benchmarks fill: this many invoices, then sales on top.
inline constexpr int kInvoices = 100000;
inline const QString kShop = QStringLiteral("stores/shop");

// A sale of three products, as the point of sale writes it.
inline docdb::Map invoiceData(qint64 n)
{
    using namespace docdb;
    Array items;
    for (int p = 0; p < 3; ++p)
        items.append(Map{{"productId", QStringLiteral("product%1").arg(p)},
                         {"name", QStringLiteral("منتج رقم %1").arg(p)},
                         {"price", 2500.0},
                         {"cost", 1800.0},
                         {"qty", qint64(1 + p)}});
    return Map{{"items", items},
               {"total", 15000.0},
               {"paidAmount", 15000.0},
               {"paymentMethod", "cash"},
               {"customerName", "زبون"},
               {"customerPhone", "07701234567"},
               {"soldByName", "الموظف"},
               {"number", n},
               {"createdAt", Value::serverTimestamp()}};
}

} // namespace zelvanor::bench
