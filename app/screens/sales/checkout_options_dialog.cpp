/*
 * Builds the checkout prompt with three stacked answers: send the receipt by WhatsApp, save only,
 * or cancel. Each of the first two accepts the dialog and then emits chosen with whether WhatsApp
 * was picked. Cancel only closes the dialog.
 */
#include "app/screens/sales/checkout_options_dialog.h"

#include "app/screens/sales/sales_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"

#include <QPushButton>

namespace zelvanor::sales {

CheckoutOptionsDialog::CheckoutOptionsDialog(QWidget *context)
    : PromptDialog(context, salesIcon(SalesIcon::receipt, AppTheme::of(context).accent),
                   AppTheme::of(context).accentSoft, QStringLiteral("إتمام البيع"),
                   QStringLiteral("شلون تريد تسجل هذا البيع؟"))
{
    const AppPalette &p = AppTheme::of(context);
    m_whatsapp =
        filledButton(QStringLiteral("إرسال الوصل واتساب"), salesIcon(SalesIcon::chat, p.onAccent));
    m_save = outlinedButton(QStringLiteral("حفظ وأغلق"), p.textPrimary);
    m_cancel = textButton(QStringLiteral("إلغاء"), p.danger);
    // false stacks the three buttons one above the other at full width.
    addButtons({m_whatsapp, m_save, m_cancel}, false);

    // One lambda serves both answers, so the two buttons close the dialog and report in the same
    // order and differ only in the flag.
    auto choose = [this](bool sendWhatsapp) {
        accept();
        emit chosen(sendWhatsapp);
    };
    connect(m_whatsapp, &QPushButton::clicked, this, [choose] { choose(true); });
    connect(m_save, &QPushButton::clicked, this, [choose] { choose(false); });
    // Cancel goes through closeDialog rather than accept, so chosen is never emitted for it.
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
}

} // namespace zelvanor::sales
