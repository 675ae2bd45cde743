/*
 * Shows how the takings split across four payment kinds: a donut next to a legend of dot, name and
 * percentage, then a rule and each kind's amount in its segment's colour. The constructor builds
 * all four rows with zeros and keeps the percentage labels and amount labels in m_shares and
 * m_amounts, indexed by kind. setMix only rewrites those texts and passes the values to the donut.
 * labels() and colors() use the same index order, and setMix pairs them by index with PaymentMix's
 * values and shares. The card rises in after 140 ms.
 */
#include "app/screens/dashboard/payment_mix_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/multi_donut.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/text_label.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace zelvanor {

namespace {

// The legend's small round dot in a segment's colour.
class Dot : public QWidget
{
public:
    // A fixed 10 × 10 size makes the ellipse a circle.
    explicit Dot(QColor color) : m_color(color) { setFixedSize(10, 10); }

protected:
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

} // namespace

// Index i names segment i in the legend, in the amounts and in setMix.
QStringList PaymentMixCard::labels()
{
    return {QStringLiteral("نقد"), QStringLiteral("ماستر كارد"), QStringLiteral("زين كاش"),
            QStringLiteral("دين (آجل)")};
}

// Read from the theme on every call, so setMix gives the donut the palette of that moment.
QList<QColor> PaymentMixCard::colors() const
{
    const AppPalette &p = AppTheme::of(this);
    return {p.accent, p.success, p.textSecondary, p.danger};
}

// The donut starts with four zero values. It is made in the initializer list and placed in the
// layout in the body.
PaymentMixCard::PaymentMixCard(const QString &title, QWidget *parent)
    : TitledCard(QIcon(), title, {}, parent), m_donut(new MultiDonut({0, 0, 0, 0}, colors()))
{
    const AppPalette &palette = AppTheme::of(this);
    const QList<QColor> segment = colors();
    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(m_donut, 0, Qt::AlignVCenter);
    auto *legend = new QVBoxLayout;
    legend->setSpacing(8);
    auto *amounts = new QVBoxLayout;
    amounts->setSpacing(8);
    // Exactly four passes. setMix and the read-back methods index m_shares and m_amounts 0 to 3,
    // so both lists must have four entries.
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Dot(segment[i]));
        row->addWidget(makeLabel(labels()[i], 13, QFont::Normal, palette.textPrimary));
        row->addStretch(1);
        m_shares.append(makeLabel(QStringLiteral("0%"), 13, QFont::Bold, palette.textSecondary));
        row->addWidget(m_shares.last());
        legend->addLayout(row);

        // The amount line is built in the same pass, but its layout is added under the rule, not
        // in the legend.
        auto *amount = new QHBoxLayout;
        amount->addWidget(makeLabel(labels()[i], 12.5, QFont::Normal, palette.textSecondary));
        amount->addStretch(1);
        m_amounts.append(makeLabel(moneyText(0), 13, QFont::Bold, segment[i]));
        amount->addWidget(m_amounts.last());
        amounts->addLayout(amount);
    }
    top->addLayout(legend, 1);
    body()->addLayout(top);
    auto *rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(styleSheetColour(palette.border)));
    body()->addSpacing(14);
    body()->addWidget(rule);
    body()->addSpacing(14);
    body()->addLayout(amounts);
    body()->addStretch(1);
    new RiseIn(this, 140, 400);
}

// shares and values need at least four entries each, in labels() order. Each percentage is
// formatted by PaymentMix::percentText.
void PaymentMixCard::setMix(const PaymentMix &mix)
{
    const QList<double> values = mix.values();
    const QList<double> shares = mix.shares();
    for (int i = 0; i < 4; ++i) {
        m_shares[i]->setText(PaymentMix::percentText(shares[i]));
        m_amounts[i]->setText(moneyText(values[i]));
    }
    m_donut->setValues(values, colors());
}

// The percentage texts in legend order, as shown now.
QStringList PaymentMixCard::shareTexts() const
{
    QStringList texts;
    for (const QLabel *l : m_shares)
        texts.append(l->text());
    return texts;
}

// The amount texts in the same order.
QStringList PaymentMixCard::amountTexts() const
{
    QStringList texts;
    for (const QLabel *l : m_amounts)
        texts.append(l->text());
    return texts;
}

} // namespace zelvanor
