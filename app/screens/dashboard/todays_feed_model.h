#pragma once

#include "app/screens/dashboard/dashboard_figures.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

#include <optional>

namespace zelvanor {

// Today's feed for the view: a row per sale and per debt payment of today, newest first, with
// the texts its line shows. A row keeps its id and its open or closed state across deliveries
// (the records keep no id, and a sale or payment never changes after it is written).
class TodaysFeedModel : public QAbstractListModel
{
    Q_OBJECT
public:
    struct Row
    {
        quint64 id = 0;
        const Invoice *invoice = nullptr; // exactly one of the two
        const DebtPayment *payment = nullptr;
        QString time, tile, name, subline, pill, amount;
        bool owes = false;     // a sale that left a debt
        bool expanded = false; // a sale's lines shown under it
    };
    // One line of an open sale: "راوتر × 2" and what it came to.
    struct DetailLine
    {
        QString what, amount;
    };

    using QAbstractListModel::QAbstractListModel;

    void setFigures(const DashboardFigures &figures);

    const Row &row(int row) const { return m_rows.at(row); }
    void setExpanded(int row, bool expanded);
    // A sale's lines, in order.
    static QList<DetailLine> detailLinesOf(const Invoice &invoice);
    // The sales that left a debt under a payment's customer name, any day.
    QList<Invoice> creditInvoicesOf(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    Row rowFor(const TodayFeedEntry &entry) const;

    std::optional<DashboardFigures> m_figures; // the rows point into its lists
    QList<Row> m_rows;
    quint64 m_nextId = 1;
};

} // namespace zelvanor
