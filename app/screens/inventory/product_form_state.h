#pragma once

#include "app/models/product.h"

#include <QString>

#include <optional>

namespace zelvanor {

// The texts of the add and edit dialogs' form, their initial values and what saving sends.
struct ProductFormTexts
{
    QString name;
    std::optional<QString> category; // nothing chosen
    QString quantity;
    QString reorderLevel;
    QString cost;  // "سعر الشراء"
    QString price; // "سعر البيع"
};

// The values a valid form saves: the name as typed (not trimmed), numbers parsed.
struct ProductDraft
{
    QString name;
    QString category;
    double price = 0;
    double cost = 0;
    qint64 quantity = 0;
    qint64 reorderLevel = 0;
};

// The messages under the fields; empty where a field is fine.
struct ProductFormErrors
{
    QString name, category, quantity, reorderLevel, cost, price;
    bool isEmpty() const
    {
        return name.isEmpty() && category.isEmpty() && quantity.isEmpty() &&
               reorderLevel.isEmpty() && cost.isEmpty() && price.isEmpty();
    }
};

namespace productform {

ProductFormTexts addDialogTexts();
// A category outside the fixed list opens with nothing chosen.
ProductFormTexts editDialogTexts(const Product &product);
ProductFormErrors validate(const ProductFormTexts &texts);
// The draft of a form that validates; nullopt otherwise.
std::optional<ProductDraft> draft(const ProductFormTexts &texts);

// An amount as these dialogs write it: nearest whole number, no grouping (12.5 -> "13").
QString wholeAmount(double value);

inline const QString kSaveFailed = QStringLiteral("صار خطأ، حاول مرة ثانية");

} // namespace productform
} // namespace zelvanor
