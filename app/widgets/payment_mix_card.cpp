/*
 * Builds a card that shows four payment segments: a donut, a legend of share labels, and amount
 * labels under a rule. The labels, the colours, the four construction rows and setMix all use the
 * same index order, so segment i maps to label i, colour i, share label i and amount label i. The
 * constructor creates everything at zero. setMix later fills the texts and hands the values to the
 * donut. shareTexts and amountTexts read back what the labels show, in that order.
 */
#include "app/widgets/payment_mix_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/multi_donut.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/text_label.h"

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
    // The fixed 10 × 10 size makes the ellipse drawn over rect() a circle.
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

// Returns the label texts in the same order as the list.
QStringList texts(const QList<QLabel *> &labels)
{
    QStringList shown;
    for (const QLabel *l : labels)
        shown.append(l->text());
    return shown;
}

} // namespace

// The order must match colors() and the values and shares of PaymentMix, which are indexed 0..3.
QStringList PaymentMixCard::labels()
{
    return {QStringLiteral("نقد"), QStringLiteral("ماستر كارد"), QStringLiteral("زين كاش"),
            QStringLiteral("دين (آجل)")};
}

QList<QColor> PaymentMixCard::colors() const
{
    // The colours are read from this widget's theme on each call.
    const AppPalette &p = AppTheme::of(this);
    return {p.accent, p.success, p.textSecondary, p.danger};
}

PaymentMixCard::PaymentMixCard(const QString &title, QWidget *parent)
    : PaymentMixCard(title, Look{}, Sizes{}, parent)
{
}

PaymentMixCard::PaymentMixCard(const QString &title, const Look &look, const Sizes &sizes,
                               QWidget *parent)
    : TitledCard(QIcon(), title, {}, look, parent), m_donut(new MultiDonut({0, 0, 0, 0}, colors()))
{
    const AppPalette &palette = AppTheme::of(this);
    const QList<QColor> segment = colors();
    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(m_donut, 0, Qt::AlignVCenter);
    auto *legend = new QVBoxLayout;
    legend->setSpacing(8);
    auto *amounts = new QVBoxLayout;
    amounts->setSpacing(sizes.amountGap);
    // Four rows, one per entry of labels() and colors(); setMix later indexes m_shares and
    // m_amounts the same way.
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Dot(segment[i]));
        row->addWidget(makeLabel(labels()[i], 13, QFont::Normal, palette.textPrimary));
        row->addStretch(1);
        // Share labels start at "0%" and amount labels at zero money until setMix runs.
        m_shares.append(makeLabel(QStringLiteral("0%"), 13, QFont::Bold, palette.textSecondary));
        row->addWidget(m_shares.last());
        legend->addLayout(row);

        auto *amount = new QHBoxLayout;
        amount->addWidget(
            makeLabel(labels()[i], sizes.amountLabelPx, QFont::Normal, palette.textSecondary));
        amount->addStretch(1);
        m_amounts.append(makeLabel(moneyText(0), sizes.amountPx, QFont::Bold, segment[i]));
        amount->addWidget(m_amounts.last());
        amounts->addLayout(amount);
    }
    top->addLayout(legend, 1);
    auto *rule = new QFrame;
    rule->setFixedHeight(1);
    // A 1-pixel-high frame whose style sheet background, in the border colour, draws the rule.
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(styleSheetColour(palette.border)));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addLayout(top);
    column->addSpacing(sizes.ruleGap);
    column->addWidget(rule);
    column->addSpacing(sizes.ruleGap);
    column->addLayout(amounts);
    body()->addLayout(column);
    // The trailing stretch keeps the column at the top of the card's body.
    body()->addStretch(1);
    // Waits 140 ms, then fades and rises in over 400 ms.
    new RiseIn(this, 140, 400);
}

void PaymentMixCard::setMix(const PaymentMix &mix)
{
    // Both lists are read at indices 0..3.
    const QList<double> values = mix.values();
    const QList<double> shares = mix.shares();
    for (int i = 0; i < 4; ++i) {
        m_shares[i]->setText(PaymentMix::percentText(shares[i]));
        m_amounts[i]->setText(moneyText(values[i]));
    }
    // The colours are passed again so the donut takes the current theme; setValues redraws at once
    // without replaying the entrance.
    m_donut->setValues(values, colors());
}

QStringList PaymentMixCard::shareTexts() const
{
    return texts(m_shares);
}

QStringList PaymentMixCard::amountTexts() const
{
    return texts(m_amounts);
}

} // namespace zelvanor
