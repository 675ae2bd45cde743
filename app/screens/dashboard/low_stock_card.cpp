/*
 * Fills a list card with up to kShown low-stock rows, each a rose pill with the remaining quantity
 * followed by the elided product name, in the caller's order. setProducts rebuilds the row widgets
 * only on the first call or when the text signature of the shown rows changes.
 */
#include "app/screens/dashboard/low_stock_card.h"

#include "app/screens/dashboard/dashboard_row_parts.h"
#include "app/theme/app_theme.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QLabel>

namespace zelvanor {

LowStockCard::LowStockCard(QWidget *parent)
    : ListCard(lineIcon(LineIcon::warning, AppTheme::of(parent).danger, 20),
               QStringLiteral("تنبيهات المخزون"), QStringLiteral("كل شي متوفر بالمخزون"), {}, true,
               parent)
{
    new RiseIn(this, 240, 400);
}

namespace {

QString leftText(const Product &product)
{
    // The quantity is shown as it is, so a negative count reads e.g. "باقي -2".
    return QStringLiteral("باقي ") + QString::number(product.quantity);
}

} // namespace

void LowStockCard::setProducts(const QList<const Product *> &lowStock)
{
    // Fewer than kShown products are all shown; an empty list gives no rows.
    const qsizetype shown = std::min(kShown, lowStock.size());
    QStringList lines;
    for (qsizetype i = 0; i < shown; ++i)
        lines.append(leftText(*lowStock[i]) + QLatin1Char(' ') + lowStock[i]->name);
    // Most deliveries (a sale of products with plenty left) leave the lines as they were.
    if (m_filled && lines == m_lines)
        return;
    // m_filled lets the first call through even with nothing low, whose empty lines would
    // otherwise match the default m_lines.
    m_filled = true;
    m_lines = lines;
    const AppPalette &palette = AppTheme::of(this);
    QList<QWidget *> rows;
    for (qsizetype i = 0; i < shown; ++i) {
        const Product &product = *lowStock[i];
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        const QString left = leftText(product);
        // A stronger tint once nothing is left.
        QColor fill = palette.danger;
        // A quantity of zero or below gets alpha 0.32, anything above gets 0.16.
        fill.setAlphaF(product.quantity <= 0 ? 0.32 : 0.16);
        line->addWidget(pillLabel(left, palette.danger, fill, font()));
        auto *name = new ElidedLabel(product.name);
        name->setFont(uiFont(font(), 13.5));
        name->setColor(palette.textPrimary);
        line->addWidget(name, 1);
        rows.append(row);
    }
    // Replaces the card's rows with the new ones, in the same order as m_lines.
    setRows(rows);
}

} // namespace zelvanor
