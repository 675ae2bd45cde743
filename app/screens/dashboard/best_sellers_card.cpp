/*
 * Builds the best sellers card on top of ListCard. setEntries turns each entry into a row widget
 * (rank badge, name over a RevenueBar, revenue label) and passes the rows to setRows. At the same
 * time it records each line's name, money text and bar fraction in m_lines. RevenueBar paints a
 * rounded track and a fill whose width is its fraction of the bar's width, anchored at the right
 * under a right-to-left direction. The first entry's badge and bar use the accent colour.
 */
#include "app/screens/dashboard/best_sellers_card.h"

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
        // The track covers the whole bar, so the unfilled part shows surfaceHigh.
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        // Example: a 200 px bar with fraction 0.4 gets an 80 px fill, at x 120 right to left and x
        // 0 left to right.
        const qreal w = width() * m_fraction;
        const qreal x = layoutDirection() == Qt::RightToLeft ? width() - w : 0;
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(x, 0, w, height()), 3, 3);
    }

private:
    double m_fraction;
    QColor m_fill;
};

QWidget *rankBadge(int rank, bool first, const AppPalette &palette, const QFont &base)
{
    auto *badge = new QLabel(QString::number(rank));
    badge->setFixedSize(26, 26);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(uiFont(base, 12, QFont::Bold));
    // Rank 1 gets the accent background with onAccent text; the others get surfaceHigh with
    // secondary text.
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px;")
                             .arg(first ? palette.accent.name() : palette.surfaceHigh.name(),
                                  first ? palette.onAccent.name() : palette.textSecondary.name()));
    return badge;
}

} // namespace

BestSellersCard::BestSellersCard(const QString &title, const QString &emptyText, QWidget *parent)
    : ListCard(QIcon(), title, emptyText, QStringLiteral("حسب الإيراد"), false, parent)
{
    // The RiseIn is created with this card as its parent and is not kept in a member.
    new RiseIn(this, 180, 400);
}

void BestSellersCard::setEntries(const QList<TopProducts::Entry> &entries, double scale)
{
    const AppPalette &palette = AppTheme::of(this);
    // m_lines is rebuilt on each call, so it always matches the rows last passed to setRows.
    m_lines.clear();
    QList<QWidget *> rows;
    for (int i = 0; i < entries.size(); ++i) {
        const TopProducts::Entry &entry = entries[i];
        // Each entry's bar length is its revenue measured against the shared scale from the
        // caller.
        const double fraction = TopProducts::barFraction(entry.revenue, scale);
        m_lines.append({entry.name, moneyText(entry.revenue), fraction});
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // Ranks are shown from 1, and only index 0 gets the first-place look.
        line->addWidget(rankBadge(i + 1, i == 0, palette, font()));
        auto *middle = new QVBoxLayout;
        middle->setSpacing(6);
        auto *name = new QLabel(entry.name);
        name->setFont(uiFont(font(), 13.5, QFont::DemiBold));
        name->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textPrimary.name()));
        middle->addWidget(name);
        // The first bar uses the accent colour and the rest use success.
        middle->addWidget(new RevenueBar(fraction, i == 0 ? palette.accent : palette.success));
        line->addLayout(middle, 1);
        auto *revenue = new QLabel(m_lines.last().revenue);
        revenue->setFont(uiFont(font(), 13, QFont::Bold));
        revenue->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textPrimary.name()));
        line->addWidget(revenue);
        rows.append(row);
    }
    // The fresh rows go to ListCard in entry order.
    setRows(rows);
}

} // namespace zelvanor
