/*
 * Converts between a Product and the restock dialog's text fields: forProduct seeds the two price
 * fields, and read parses all three fields back into numbers.
 */
#include "app/screens/sales/restock_form.h"

#include "app/widgets/number_text.h"
#include "app/widgets/validators.h"

namespace zelvanor::sales {

RestockForm RestockForm::forProduct(const Product &product)
{
    // quantity keeps the struct's default text, so the dialog opens with 10 units to add.
    RestockForm form;
    form.cost = wholeNumberText(product.cost);
    form.price = wholeNumberText(product.price);
    return form;
}

std::optional<RestockForm::Values> RestockForm::read() const
{
    const std::optional<qint64> added = parseInteger(quantity);
    const std::optional<double> newCost = parseDecimal(cost);
    const std::optional<double> newPrice = parseDecimal(price);
    // If any single field fails to parse, the whole form reads as nothing.
    if (!added || !newCost || !newPrice)
        return std::nullopt;
    return Values{*added, *newCost, *newPrice};
}

} // namespace zelvanor::sales
