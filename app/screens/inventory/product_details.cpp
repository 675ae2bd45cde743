/*
 * Turns a product into the labelled text rows of the details dialog, formatting money with
 * moneyText and the creation date with stocklog::formatDate.
 */
#include "app/screens/inventory/product_details.h"

#include "app/screens/inventory/stock_log_state.h"
#include "app/widgets/number_text.h"

namespace zelvanor {

QList<ProductDetailRow> productDetailRows(const Product &p)
{
    // The per-piece profit feeds two rows, and both are flagged teal. For example, price 1500,
    // cost 1000 and quantity 4 give 500 per piece and 2000 expected in total. The stock value row
    // uses the price, not the cost: 1500 × 4 = 6000.
    const double profitPerPiece = p.price - p.cost;
    return {
        {QStringLiteral("التصنيف"),
         p.category.isEmpty() ? QStringLiteral("بدون تصنيف") : p.category},
        {QStringLiteral("الكمية المتبقية"), QString::number(p.quantity)},
        {QStringLiteral("سعر البيع"), moneyText(p.price)},
        {QStringLiteral("سعر الشراء"), moneyText(p.cost)},
        {QStringLiteral("الربح لكل قطعة"), moneyText(profitPerPiece), true},
        {QStringLiteral("قيمة المخزون الحالي"), moneyText(p.price * double(p.quantity))},
        {QStringLiteral("إجمالي الربح المتوقع"), moneyText(profitPerPiece * double(p.quantity)),
         true},
        {QStringLiteral("حد تنبيه النفاد"), QString::number(p.reorderLevel)},
        {QStringLiteral("تاريخ الإضافة"), stocklog::formatDate(p.createdAt)},
    };
}

} // namespace zelvanor
