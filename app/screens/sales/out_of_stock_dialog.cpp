/*
 * Builds the out-of-stock prompt with the product's name in its text and restock and cancel
 * buttons side by side. Restock accepts the dialog and then emits restockRequested. Cancel only
 * closes it.
 */
#include "app/screens/sales/out_of_stock_dialog.h"

#include "app/screens/sales/sales_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"

#include <QPushButton>

namespace zelvanor::sales {

OutOfStockDialog::OutOfStockDialog(QWidget *context, const QString &productName)
    : PromptDialog(context, salesIcon(SalesIcon::cartRemove, AppTheme::of(context).danger),
                   AppTheme::of(context).dangerSoft, QStringLiteral("عذراً، هذا المنتج نفد"),
                   productName + QStringLiteral(" خلص من المخزون. تريد تعبّيه هسة؟"))
{
    const AppPalette &p = AppTheme::of(context);
    m_restock = filledButton(QStringLiteral("إضافة كمية"));
    m_cancel = outlinedButton(QStringLiteral("إلغاء"), p.textSecondary);
    // true places the two buttons side by side in equal widths.
    addButtons({m_restock, m_cancel}, true);
    connect(m_restock, &QPushButton::clicked, this, [this] {
        accept();
        emit restockRequested();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
}

} // namespace zelvanor::sales
