#pragma once

#include "app/models/payment_mix.h"
#include "app/screens/reports/report_card.h"

#include <QList>

class QLabel;

namespace zelvanor {
class MultiDonut;
}

namespace zelvanor::reports {

// "طرق الدفع": the donut of cash, MasterCard, ZainCash and the new credit, a legend of their
// shares and their amounts under a rule.
class PaymentMethodsCard : public ReportCard
{
    Q_OBJECT
public:
    explicit PaymentMethodsCard(QWidget *parent = nullptr);

    // The credit segment is what the period's sales left owing.
    void show(const PaymentMix &mix);

    MultiDonut *donut() const { return m_donut; }
    // The legend's share texts and the amount texts, in segment order.
    QStringList shareTexts() const;
    QStringList amountTexts() const;

    static const QStringList &labels();

private:
    MultiDonut *m_donut;
    QList<QLabel *> m_shares;
    QList<QLabel *> m_amounts;
};

} // namespace zelvanor::reports
