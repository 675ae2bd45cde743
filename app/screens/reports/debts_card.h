#pragma once

#include "app/models/debtor_summary.h"
#include "app/widgets/titled_card.h"

class QLabel;
class QVBoxLayout;

namespace zelvanor::reports {

// "ملخص الديون": what all debtors owe, the four largest, and the age of the oldest credit
// sale still owed on.
class DebtsCard : public TitledCard
{
    Q_OBJECT
public:
    explicit DebtsCard(QWidget *parent = nullptr);

    void show(const DebtorSummary &debts, qint64 oldestUnpaidDays);

    QString totalText() const;
    QString countText() const;
    QString oldestText() const;
    // Name and amount of each debtor row; the empty line alone when there is none.
    QStringList rowTexts() const;

    static QString oldestAgeText(qint64 days);

private:
    QLabel *m_total;
    QLabel *m_count;
    QLabel *m_oldest;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
};

} // namespace zelvanor::reports
