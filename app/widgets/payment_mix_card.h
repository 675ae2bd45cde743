#pragma once

#include "app/models/payment_mix.h"
#include "app/widgets/titled_card.h"

#include <QList>

class QLabel;

namespace zelvanor {

class MultiDonut;

// A payment mix as a card: the donut of the four segments (cash violet, MasterCard teal, Zain
// Cash grey, credit rose), beside it a legend row per segment with its share in whole percent,
// and under a rule an amount row per segment in its colour. Rises in after 140 ms.
//
//   auto *card = new PaymentMixCard(QStringLiteral("طرق الدفع"));
//   card->setMix(mix);   // drawn at once after the first time
class PaymentMixCard : public TitledCard
{
    Q_OBJECT
public:
    // What differs between the screens that show the card.
    struct Sizes
    {
        int ruleGap = 14;  // above and below the rule
        int amountGap = 8; // between the amount rows
        qreal amountLabelPx = 12.5;
        qreal amountPx = 13;
    };

    explicit PaymentMixCard(const QString &title, QWidget *parent = nullptr);
    PaymentMixCard(const QString &title, const Look &look, const Sizes &sizes,
                   QWidget *parent = nullptr);

    void setMix(const PaymentMix &mix);

    static QStringList labels();
    QStringList shareTexts() const;
    QStringList amountTexts() const;
    MultiDonut *donut() const { return m_donut; }

private:
    QList<QColor> colors() const;

    MultiDonut *m_donut;
    QList<QLabel *> m_shares;
    QList<QLabel *> m_amounts;
};

} // namespace zelvanor
