#pragma once

#include "app/models/product.h"

#include <QList>
#include <QString>

namespace zelvanor {

struct ProductDetailRow
{
    QString label;
    QString value;
    bool teal = false;
};

// The details dialog's rows for a product as it was when the dialog opened.
QList<ProductDetailRow> productDetailRows(const Product &product);

} // namespace zelvanor
