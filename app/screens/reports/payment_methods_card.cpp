/*
 * Builds the payment methods card: a donut and a legend of shares on top, then one amount line per
 * method under a rule. Four methods share one index across labels(), segmentColors, m_shares and
 * m_amounts, and show refills the donut, shares and amounts from a PaymentMix.
 */
#include "app/screens/reports/payment_methods_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/multi_donut.h"
#include "app/widgets/number_text.h"
#include "app/widgets/style_sheet_colour.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zelvanor::reports {

namespace {

QList<QColor> segmentColors(const AppPalette &p)
{
    // The order must match labels(): index i colours the i-th method's segment, legend dot and
    // amount.
    return {p.accent, p.success, p.textSecondary, p.danger};
}

class Dot : public QWidget
{
public:
    Dot(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
    {
        setFixedSize(10, 10);
    }

protected:
    // Fills the whole 10-pixel square with an antialiased circle and no outline.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

// Appends a new horizontal row, with no margins and 8-pixel gaps, to the given column and returns
// it for filling.
QHBoxLayout *row(QVBoxLayout *into)
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    into->addLayout(line);
    return line;
}

} // namespace

const QStringList &PaymentMethodsCard::labels()
{
    // Built once on the first call; callers index it 0 to 3.
    static const QStringList names{QStringLiteral("نقد"), QStringLiteral("ماستر كارد"),
                                   QStringLiteral("زين كاش"), QStringLiteral("دين (آجل)")};
    return names;
}

PaymentMethodsCard::PaymentMethodsCard(QWidget *parent) : ReportCard(140, parent)
{
    const AppPalette &p = AppTheme::of(this);
    const QList<QColor> colors = segmentColors(p);
    addTitle(QStringLiteral("طرق الدفع"));

    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    // The donut starts with four zero values until show supplies the mix.
    m_donut = new MultiDonut({0, 0, 0, 0}, colors, this);
    auto *legend = new QVBoxLayout;
    legend->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        QHBoxLayout *line = row(legend);
        line->addWidget(new Dot(colors[i], this));
        line->addWidget(reportLabel(labels()[i], p.textPrimary, 13, false, this));
        // The stretch pushes the share label to the row's far end.
        line->addStretch(1);
        m_shares.append(reportLabel(QStringLiteral("0%"), p.textSecondary, 13, true, this));
        line->addWidget(m_shares.last());
    }
    top->addWidget(m_donut, 0, Qt::AlignVCenter);
    top->addLayout(legend, 1);
    column()->addLayout(top);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(styleSheetColour(p.border)));
    column()->addWidget(rule);
    for (int i = 0; i < 4; ++i) {
        QHBoxLayout *line = row(column());
        line->addWidget(reportLabel(labels()[i], p.textSecondary, 13, false, this));
        line->addStretch(1);
        m_amounts.append(reportLabel(moneyText(0), colors[i], 13.5, true, this));
        line->addWidget(m_amounts.last());
    }
    column()->addStretch(1);
}

void PaymentMethodsCard::show(const PaymentMix &mix)
{
    const QList<double> values = mix.values();
    // Segment colours are taken from the palette at each call, while the dots and amount labels
    // keep the colours set at construction.
    m_donut->setValues(values, segmentColors(AppTheme::of(this)));
    const QList<double> shares = mix.shares();
    // Expects values and shares to hold at least four entries, one per method in label order.
    for (int i = 0; i < 4; ++i) {
        m_shares[i]->setText(PaymentMix::percentText(shares[i]));
        m_amounts[i]->setText(moneyText(values[i]));
    }
}

QStringList PaymentMethodsCard::shareTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_shares)
        texts << label->text();
    return texts;
}

QStringList PaymentMethodsCard::amountTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_amounts)
        texts << label->text();
    return texts;
}

} // namespace zelvanor::reports
