/*
 * Prepares, checks and converts the product form's texts. It supplies the initial texts for adding
 * or editing, per-field error messages from the same validators the dialog's fields use, and the
 * parsed draft once every field passes.
 */
#include "app/screens/inventory/product_form_state.h"

#include "app/screens/sales/product_categories.h"
#include "app/widgets/number_text.h"
#include "app/widgets/validators.h"

namespace zelvanor::productform {

// Rounds half away from zero, so -2.5 gives "-3" just as 2.5 gives "3".
QString wholeAmount(double value)
{
    return QString::number(roundHalfAwayFromZero(value));
}

ProductFormTexts addDialogTexts()
{
    // Adding opens with an empty name, quantity and price, no category, a reorder level of 3 and a
    // cost of 0.
    return {QString(),           std::nullopt,        QString(),
            QStringLiteral("3"), QStringLiteral("0"), QString()};
}

ProductFormTexts editDialogTexts(const Product &product)
{
    std::optional<QString> category;
    // A category missing from productCategories leaves category empty, so validate reports it
    // until the user picks one.
    if (productCategories().contains(product.category))
        category = product.category;
    return {product.name,
            category,
            QString::number(product.quantity),
            QString::number(product.reorderLevel),
            wholeAmount(product.cost),
            wholeAmount(product.price)};
}

ProductFormErrors validate(const ProductFormTexts &texts)
{
    auto message = [](const std::optional<QString> &m) { return m.value_or(QString()); };
    ProductFormErrors errors;
    errors.name = message(requiredFieldValidator(texts.name));
    // The category is checked only for being chosen.
    errors.category = texts.category ? QString() : QStringLiteral("مطلوب");
    errors.quantity = message(integerFieldValidator(texts.quantity));
    errors.reorderLevel = message(integerFieldValidator(texts.reorderLevel));
    errors.cost = message(decimalFieldValidator(texts.cost));
    errors.price = message(decimalFieldValidator(texts.price));
    return errors;
}

std::optional<ProductDraft> draft(const ProductFormTexts &texts)
{
    // The dereferences below rely on validation: a text that passes its validator is taken to
    // parse successfully.
    if (!validate(texts).isEmpty())
        return std::nullopt;
    return ProductDraft{texts.name,
                        *texts.category,
                        *parseDecimal(texts.price),
                        *parseDecimal(texts.cost),
                        *parseInteger(texts.quantity),
                        *parseInteger(texts.reorderLevel)};
}

} // namespace zelvanor::productform
