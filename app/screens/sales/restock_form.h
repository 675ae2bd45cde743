#pragma once

#include "app/models/product.h"

#include <QString>

#include <optional>

namespace zelvanor::sales {

// The restock dialog's rules: what its three fields start with and what a valid form reads as.
struct RestockForm
{
    struct Values
    {
        qint64 quantity = 0;
        double cost = 0;  // becomes the product's cost
        double price = 0; // becomes the product's price
    };

    QString quantity = QStringLiteral("10");
    QString cost;
    QString price;

    // The product's prices as the fields show them: without decimals.
    static RestockForm forProduct(const Product &product);
    // The numbers, when every field holds one (an integer for the quantity).
    std::optional<Values> read() const;
};

} // namespace zelvanor::sales
