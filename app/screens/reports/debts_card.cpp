/*
 * Fills the debts report card. The constructor lays out the total, the debtor count, a box of
 * debtor rows and the oldest-debt line once. show rewrites their texts and rebuilds the rows on
 * each call, and the read-back methods return the shown texts.
 */
#include "app/screens/reports/debts_card.h"

#include "app/screens/reports/report_card.h"
#include "app/theme/app_theme.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/style_sheet_colour.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelvanor::reports {

namespace {

// Caps the rows: with seven debtors, only the first four in the summary's order are shown.
constexpr int kShownDebtors = 4;

QWidget *debtorRow(const Customer &debtor, QWidget *parent)
{
    const AppPalette &p = AppTheme::of(parent);
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    // An empty name would give an empty badge, so a placeholder mark is used; otherwise the badge
    // shows the name's first character.
    const QString initial = debtor.name.isEmpty() ? QStringLiteral("؟") : debtor.name.left(1);
    QLabel *badge = reportLabel(initial, p.danger, 13, true, row);
    // A 30-pixel square with a 15-pixel radius draws the badge as a circle.
    badge->setFixedSize(30, 30);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 15px;")
                             .arg(styleSheetColour(p.danger), styleSheetColour(p.dangerSoft)));
    line->addWidget(badge);
    // The stretch factor gives spare width to the name, pushing the amount to the row's far end.
    line->addWidget(reportLabel(debtor.name, p.textPrimary, 13.5, false, row), 1);
    line->addWidget(reportLabel(moneyText(debtor.debt), p.danger, 13.5, true, row));
    return row;
}

} // namespace

QString DebtsCard::oldestAgeText(qint64 days)
{
    // Zero or negative days show a dash; 12 shows the number followed by the word for days.
    return days < 1 ? QStringLiteral("-") : QString::number(days) + QStringLiteral(" يوم");
}

DebtsCard::DebtsCard(QWidget *parent)
    : TitledCard(QIcon(), QStringLiteral("ملخص الديون"), {}, kReportCardLook, parent)
{
    const AppPalette &p = AppTheme::of(this);
    new RiseIn(this, 220, 400);
    m_total = reportLabel(moneyText(0), p.danger, 26, true, this);
    m_total->setAlignment(Qt::AlignCenter);
    m_count = reportLabel(QString(), p.textSecondary, 12.5, false, this);
    m_count->setAlignment(Qt::AlignCenter);
    body()->addWidget(m_total);
    body()->addWidget(m_count);

    m_rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 6, 0, 0);
    m_rowsLayout->setSpacing(10);
    body()->addWidget(m_rows);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(styleSheetColour(p.border)));
    body()->addWidget(rule);
    auto *oldest = new QHBoxLayout;
    oldest->addWidget(reportLabel(QStringLiteral("أقدم دين غير مسدد"), p.textSecondary, 13));
    oldest->addStretch(1);
    m_oldest = reportLabel(QStringLiteral("-"), p.textPrimary, 13.5, true, this);
    oldest->addWidget(m_oldest);
    body()->addLayout(oldest);
    body()->addStretch(1);
}

void DebtsCard::show(const DebtorSummary &debts, qint64 oldestUnpaidDays)
{
    m_total->setText(moneyText(debts.total));
    m_count->setText(QStringLiteral("إجمالي الديون المستحقة على ") +
                     QString::number(debts.count()) + QStringLiteral(" زبون"));
    m_oldest->setText(oldestAgeText(oldestUnpaidDays));
    // takeAt(0) returns null once the layout is empty, which ends the loop; each old row widget
    // and its layout item are deleted so repeated calls do not pile up rows.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // With no debtors, a single centred label replaces the rows, and rowTexts then returns that
    // label's text on its own.
    if (debts.debtors.isEmpty()) {
        QLabel *none = reportLabel(QStringLiteral("ما أكو ديون حالياً"),
                                   AppTheme::of(this).textSecondary, 13.5, false, m_rows);
        none->setAlignment(Qt::AlignCenter);
        m_rowsLayout->addWidget(none);
        return;
    }
    for (qsizetype i = 0; i < qMin<qsizetype>(kShownDebtors, debts.debtors.size()); ++i)
        m_rowsLayout->addWidget(debtorRow(*debts.debtors[i], m_rows));
}

QString DebtsCard::totalText() const
{
    return m_total->text();
}

QString DebtsCard::countText() const
{
    return m_count->text();
}

QString DebtsCard::oldestText() const
{
    return m_oldest->text();
}

QStringList DebtsCard::rowTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        const QWidget *row = m_rowsLayout->itemAt(i)->widget();
        QStringList parts;
        for (const QLabel *label : row->findChildren<QLabel *>())
            parts << label->text();
        // An empty-state row is itself a label with no label children, so its own text is taken
        // here; a debtor row yields badge, name and amount, joined by spaces.
        if (auto *self = qobject_cast<const QLabel *>(row))
            parts << self->text();
        texts << parts.join(QLatin1Char(' '));
    }
    return texts;
}

} // namespace zelvanor::reports
