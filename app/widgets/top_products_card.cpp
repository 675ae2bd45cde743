/*
 * Fills a ListCard with one row widget per best-selling entry: a rank badge, the name above a
 * revenue bar, and the formatted revenue. setEntries rebuilds every row, records each row's
 * visible texts in m_rowTexts, and then passes all rows to setRows at once. The first entry is
 * highlighted with the accent colour on its badge and bar; the others use the raised surface and
 * success colours.
 */
#include "app/widgets/top_products_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zelvanor {

namespace {

// The thin bar under a name, filled from the start side (the right, right to left).
class RevenueBar : public QWidget
{
public:
    // The fraction is used as given; the filled width is the widget's width times the fraction.
    RevenueBar(double fraction, QColor fill) : m_fraction(fraction), m_fill(fill)
    {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &palette = AppTheme::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette.surfaceHigh);
        // The full-width track is drawn first in the raised surface colour, and the fill is drawn
        // over it.
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        // For example, a width of 200 and a fraction of 0.4 give an 80 px fill; right to left it
        // starts at x = 120, so it grows from the right edge.
        const qreal w = width() * m_fraction;
        const qreal x = layoutDirection() == Qt::RightToLeft ? width() - w : 0;
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(x, 0, w, height()), 3, 3);
    }

private:
    double m_fraction;
    QColor m_fill;
};

// Makes a 26 x 26 badge with 8 px corners showing the rank; the first row swaps in the accent
// background and onAccent text.
QLabel *rankBadge(int rank, bool first, const AppPalette &palette, const QFont &base)
{
    auto *badge = new QLabel(QString::number(rank));
    badge->setFixedSize(26, 26);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(uiFont(base, 12, QFont::Bold));
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px;")
                             .arg(first ? palette.accent.name() : palette.surfaceHigh.name(),
                                  first ? palette.onAccent.name() : palette.textSecondary.name()));
    return badge;
}

// Makes a label in the primary text colour with the given pixel size and weight.
QLabel *lineText(const QString &text, qreal pixels, QFont::Weight weight, const QFont &base,
                 const AppPalette &palette)
{
    auto *label = new QLabel(text);
    label->setFont(uiFont(base, pixels, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textPrimary.name()));
    return label;
}

} // namespace

TopProductsCard::TopProductsCard(const QString &title, const QString &emptyText, QWidget *parent)
    : TopProductsCard(title, emptyText, Look{}, Sizes{}, parent)
{
}

TopProductsCard::TopProductsCard(const QString &title, const QString &emptyText, const Look &look,
                                 const Sizes &sizes, QWidget *parent)
    : ListCard(QIcon(), title, emptyText, QStringLiteral("حسب الإيراد"), false, look, parent),
      m_sizes(sizes)
{
    setEmptyHeight(sizes.emptyHeight);
    new RiseIn(this, 180, 400);
}

void TopProductsCard::setEntries(const QList<TopProducts::Entry> &entries, double scale)
{
    const AppPalette &palette = AppTheme::of(this);
    // Cleared first, so rowTexts describes only the rows built in this call.
    m_rowTexts.clear();
    QList<QWidget *> rows;
    for (int i = 0; i < entries.size(); ++i) {
        const TopProducts::Entry &entry = entries[i];
        // Every row measures its revenue against the same scale, so the bar lengths compare across
        // rows.
        const double fraction = TopProducts::barFraction(entry.revenue, scale);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(m_sizes.lineGap);
        // Ranks count from 1, and only index 0 gets the highlighted badge.
        QLabel *rank = rankBadge(i + 1, i == 0, palette, font());
        line->addWidget(rank);
        auto *middle = new QVBoxLayout;
        middle->setSpacing(6);
        QLabel *name = lineText(entry.name, 13.5, m_sizes.nameWeight, font(), palette);
        middle->addWidget(name);
        // The bar for the first row uses the accent colour; the other rows use the success colour.
        middle->addWidget(new RevenueBar(fraction, i == 0 ? palette.accent : palette.success));
        line->addLayout(middle, 1);
        QLabel *revenue = lineText(moneyText(entry.revenue), 13, QFont::Bold, font(), palette);
        line->addWidget(revenue);
        rows.append(row);
        // The texts are read back from the labels, so they match exactly what is drawn, including
        // the money formatting.
        m_rowTexts.append({rank->text(), name->text(), revenue->text()});
    }
    // The rows are created without a parent and are handed over together only once all of them are
    // built.
    setRows(rows);
}

} // namespace zelvanor
