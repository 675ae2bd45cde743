/*
 * Builds the expense category card: a donut and one legend line per expense category. The legend's
 * dots, labels and the donut's colours all follow expenseCategoriesInOrder, so slice i, dot i and
 * share label i belong together. The card starts with zero values and "0%" labels. setFigures
 * later fills the donut with figures.byCategory and the labels with the share percents, matched by
 * index.
 */
#include "app/screens/expenses/expense_category_card.h"

#include "app/screens/expenses/expenses_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/expense_categories.h"
#include "app/widgets/multi_donut.h"
#include "app/widgets/text_label.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

class Dot : public QWidget
{
public:
    explicit Dot(QColor colour) : m_colour(std::move(colour)) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        // Inset by half a pixel so the antialiased edge stays inside the 10x10 widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_colour;
};

// One colour per category, in the same order as the donut's values and the legend lines.
QList<QColor> coloursOf(const AppPalette &p)
{
    QList<QColor> colours;
    for (ExpenseCategory c : expenseCategoriesInOrder())
        colours.append(expenseCategoryColour(c, p));
    return colours;
}

} // namespace

ExpenseCategoryCard::ExpenseCategoryCard(QWidget *parent) : SurfaceCard(parent)
{
    const AppPalette &p = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 22);
    column->setSpacing(16);
    column->addWidget(
        makeLabel(QStringLiteral("توزيع المصروفات حسب التصنيف"), 15, QFont::Bold, p.textPrimary));

    auto *row = new QHBoxLayout;
    row->setSpacing(28);
    const QList<ExpenseCategory> &order = expenseCategoriesInOrder();
    // Zeros, one per category, until the first setFigures.
    m_donut = new MultiDonut(QList<double>(order.size(), 0.0), coloursOf(p));
    row->addWidget(m_donut, 0, Qt::AlignVCenter);

    auto *legend = new QVBoxLayout;
    legend->setSpacing(8);
    for (ExpenseCategory category : order) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new Dot(expenseCategoryColour(category, p)), 0, Qt::AlignVCenter);
        line->addWidget(
            makeLabel(expenseCategoryLabel(category), 13, QFont::Normal, p.textPrimary));
        line->addStretch(1);
        QLabel *share = makeLabel(QStringLiteral("0%"), 13, QFont::Bold, p.textSecondary);
        m_shares.append(share);
        line->addWidget(share);
        legend->addLayout(line);
    }
    // The shares stay near their labels on a wide card.
    auto *legendBlock = new QWidget;
    legendBlock->setMaximumWidth(340);
    legendBlock->setLayout(legend);
    // Zeroes the margins the layout would otherwise add inside the block.
    legend->setContentsMargins(0, 0, 0, 0);
    row->addWidget(legendBlock, 1);
    row->addStretch(1);
    column->addLayout(row);
}

void ExpenseCategoryCard::setFigures(const ExpenseFigures &figures)
{
    // The colours are read from the theme again on each call, together with the new values.
    m_donut->setValues(figures.byCategory, coloursOf(AppTheme::of(this)));
    const QList<int> shares = figures.sharePercents();
    // Bounded by both lists, so a shorter share list leaves the remaining labels as they were.
    for (qsizetype i = 0; i < m_shares.size() && i < shares.size(); ++i)
        m_shares[i]->setText(QString::number(shares[i]) + QStringLiteral("%"));
}

QStringList ExpenseCategoryCard::shareTexts() const
{
    QStringList texts;
    // Read back from the labels, so it shows what setFigures last wrote.
    for (const QLabel *share : m_shares)
        texts.append(share->text());
    return texts;
}

} // namespace zelvanor
