#pragma once

#include "app/models/top_products.h"
#include "app/screens/reports/report_card.h"

class QVBoxLayout;

namespace zelvanor::reports {

// "أكثر المنتجات مبيعاً": up to five ranked rows with a bar of their revenue against the
// first, or a line saying the period sold nothing.
class TopProductsCard : public ReportCard
{
    Q_OBJECT
public:
    explicit TopProductsCard(QWidget *parent = nullptr);

    void show(const QList<TopProducts::Entry> &top, double topRevenue);
    // Each shown row's texts: rank, name, amount; empty when the card says nothing was sold.
    QList<QStringList> rowTexts() const;
    QString emptyText() const;

private:
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
};

} // namespace zelvanor::reports
