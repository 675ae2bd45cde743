/*
 * Draws the best-sellers card. On each call, show() discards the previous contents. It then builds
 * one row per entry: a rank badge, the product name over a revenue bar, and the amount. When there
 * are no entries, it shows a single centred note instead. The rows and their labels carry object
 * names, so rowTexts() and emptyText() can read back what is on screen from the widget tree.
 */
#include "app/screens/reports/top_products_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/number_text.h"
#include "app/widgets/style_sheet_colour.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zelvanor::reports {

namespace {

// A thin track filled from the right by `share` of its width.
class RevenueBar : public QWidget
{
public:
    // The share is used as given; show() passes it in from TopProducts::barFraction.
    RevenueBar(double share, QColor fill, QWidget *parent)
        : QWidget(parent), m_share(share), m_fill(fill)
    {
        setFixedHeight(6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::of(this).surfaceHigh);
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        // The fill is share times width, drawn flush with the right edge. On a 200 px track with a
        // share of 0.25, the fill runs from x = 150 to 200.
        const qreal w = qreal(width()) * m_share;
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(width() - w, 0, w, height()), 3, 3);
    }

private:
    double m_share;
    QColor m_fill;
};

// Rank 1 gets the accent background with on-accent text; every later rank gets the muted surface
// with secondary text.
QLabel *rankBadge(int rank, bool first, QWidget *parent)
{
    const AppPalette &p = AppTheme::of(parent);
    QLabel *badge =
        reportLabel(QString::number(rank), first ? p.onAccent : p.textSecondary, 12, true, parent);
    badge->setFixedSize(26, 26);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;")
                             .arg(styleSheetColour(first ? p.onAccent : p.textSecondary),
                                  styleSheetColour(first ? p.accent : p.surfaceHigh)));
    return badge;
}

} // namespace

TopProductsCard::TopProductsCard(QWidget *parent) : ReportCard(180, parent)
{
    QWidget *title = addTitle(QStringLiteral("أكثر المنتجات مبيعاً"));
    title->layout()->addWidget(reportLabel(QStringLiteral("حسب الإيراد"),
                                           AppTheme::of(this).textSecondary, 12, false, title));
    m_rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(14);
    column()->addWidget(m_rows);
    column()->addStretch(1);
}

void TopProductsCard::show(const QList<TopProducts::Entry> &top, double topRevenue)
{
    const AppPalette &p = AppTheme::of(this);
    // Every old row, or the old empty note, is deleted before anything new is added, so repeated
    // show() calls never stack content.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // With no entries, only the note is added. It is named so that emptyText() finds it and
    // rowTexts() skips it.
    if (top.isEmpty()) {
        QLabel *none = reportLabel(QStringLiteral("ما أكو مبيعات بهاي الفترة"), p.textSecondary,
                                   13.5, false, m_rows);
        none->setObjectName(QStringLiteral("empty"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(80);
        m_rowsLayout->addWidget(none);
        return;
    }
    for (qsizetype i = 0; i < top.size(); ++i) {
        auto *row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("productRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        // Ranks count from 1, and index 0 also chooses the accent badge and the accent bar. Every
        // later row uses the success colour for its bar.
        line->addWidget(rankBadge(int(i) + 1, i == 0, row));
        auto *middle = new QVBoxLayout;
        middle->setSpacing(6);
        QLabel *name = reportLabel(top[i].name, p.textPrimary, 13.5, true, row);
        name->setObjectName(QStringLiteral("name"));
        middle->addWidget(name);
        // Each bar is scaled against topRevenue, so the first product's bar sets the full width
        // that the others are measured against.
        middle->addWidget(new RevenueBar(TopProducts::barFraction(top[i].revenue, topRevenue),
                                         i == 0 ? p.accent : p.success, row));
        line->addLayout(middle, 1);
        QLabel *amount = reportLabel(moneyText(top[i].revenue), p.textPrimary, 13, true, row);
        amount->setObjectName(QStringLiteral("amount"));
        line->addWidget(amount);
        m_rowsLayout->addWidget(row);
    }
}

QList<QStringList> TopProductsCard::rowTexts() const
{
    QList<QStringList> rows;
    // Walks the layout in order and keeps only widgets named productRow, which leaves out the
    // empty note.
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        QWidget *row = m_rowsLayout->itemAt(i)->widget();
        if (!row || row->objectName() != QLatin1String("productRow"))
            continue;
        const auto labels = row->findChildren<QLabel *>();
        // labels[0] is taken as the rank badge because the badge is the row's first QLabel child,
        // created before the name and the amount.
        rows.append({labels[0]->text(), row->findChild<QLabel *>("name")->text(),
                     row->findChild<QLabel *>("amount")->text()});
    }
    return rows;
}

QString TopProductsCard::emptyText() const
{
    // While product rows are shown, there is no child named empty, so this returns an empty
    // string.
    const auto *none = m_rows->findChild<QLabel *>("empty");
    return none ? none->text() : QString();
}

} // namespace zelvanor::reports
