#pragma once

#include <QString>
#include <QStringList>

namespace zelvanor {

// The five categories a product can have, in the order the point of sale and the inventory's
// forms offer them. A product's category is stored as one of these texts.
inline QStringList productCategories()
{
    return {
        QStringLiteral("راوترات"),       QStringLiteral("موبايل"), QStringLiteral("حاسبات"),
        QStringLiteral("صيانة انترنيت"), QStringLiteral("اخرى"),
    };
}

} // namespace zelvanor
