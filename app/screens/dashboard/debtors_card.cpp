/*
 * Fills a list card with up to kShown debtor rows, each a rose letter tile, an elided name and the
 * debt amount, in the order the caller gives. setDebtors first builds a text signature of the rows
 * it would show. It rebuilds the row widgets only on the first call or when that signature
 * changes. shownLines returns the signature last applied.
 */
#include "app/screens/dashboard/debtors_card.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/dashboard_row_parts.h"
#include "app/theme/app_theme.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/letter_tile.h"
#include "app/widgets/name_initial.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/text_label.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QLabel>

namespace zelvanor {

DebtorsCard::DebtorsCard(QWidget *parent)
    : ListCard(dashboardIcon(DashboardIcon::people, AppTheme::of(parent).danger),
               QStringLiteral("أكبر المدينين"), QStringLiteral("ما أكو ديون حالياً"), {}, true,
               parent)
{
    new RiseIn(this, 260, 400);
}

void DebtorsCard::setDebtors(const QList<const Customer *> &debtors)
{
    // Fewer than kShown debtors are all shown; an empty list gives no lines and no rows.
    const qsizetype shown = std::min(kShown, debtors.size());
    QStringList lines;
    for (qsizetype i = 0; i < shown; ++i) {
        // Each of the first kShown pointers is dereferenced, so those entries must be non-null.
        const Customer &customer = *debtors[i];
        lines.append(nameInitial(customer.name) + QLatin1Char(' ') + customer.name +
                     QLatin1Char(' ') + moneyText(customer.debt));
    }
    // Most deliveries (a sale to someone outside the largest debts) leave the lines as they were.
    if (m_filled && lines == m_lines)
        return;
    // m_filled lets the first call through even with no debtors, whose empty lines would otherwise
    // equal the default empty m_lines and skip setRows.
    m_filled = true;
    m_lines = lines;
    const AppPalette &palette = AppTheme::of(this);
    QList<QWidget *> rows;
    for (qsizetype i = 0; i < shown; ++i) {
        const Customer &customer = *debtors[i];
        // Rows are created without a parent and handed to the card together in setRows.
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        const QString letter = nameInitial(customer.name);
        auto *tile = new LetterTile(letter, 32, 10, 14);
        tile->setColours(palette.dangerSoft, palette.danger);
        line->addWidget(tile);
        auto *name = new ElidedLabel(customer.name);
        name->setFont(uiFont(font(), 13.5));
        name->setColor(palette.textPrimary);
        line->addWidget(name, 1);
        const QString debt = moneyText(customer.debt);
        line->addWidget(makeLabel(debt, 13.5, QFont::Bold, palette.danger));
        rows.append(row);
    }
    // Replaces the card's rows with the new ones, in the same order as m_lines.
    setRows(rows);
}

} // namespace zelvanor
