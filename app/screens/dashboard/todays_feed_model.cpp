/*
 * Turns the dashboard figures' feed into rows with ready-made texts, and keeps each row's id and
 * open state across deliveries. setFigures keys every entry by its time and content, matches new
 * entries to old rows by key and by order of occurrence, stores a copy of the figures and resets
 * the model. A row's invoice or payment pointer points into that stored copy, so it stays valid
 * until the next setFigures. data() gives only the name; the view reads the rest through row().
 */
#include "app/screens/dashboard/todays_feed_model.h"

#include "app/screens/dashboard/dashboard_time_text.h"
#include "app/widgets/name_initial.h"
#include "app/widgets/number_text.h"

#include <QHash>

namespace zelvanor {

namespace {

// Absent and empty count alike.
bool missing(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

// What tells one feed entry from another across deliveries.
QString keyOf(const TodayFeedEntry &entry)
{
    // A missing time becomes -1, so entries without a time still get a key.
    const qint64 ms = entry.time ? entry.time->toMSecsSinceEpoch() : -1;
    // The "i|" and "p|" prefixes keep a sale and a payment from ever sharing a key.
    if (entry.invoice) {
        const Invoice &i = *entry.invoice;
        return QStringLiteral("i|%1|%2|%3|%4|%5")
            .arg(ms)
            .arg(i.total)
            .arg(i.paidAmount)
            .arg(i.items.size())
            .arg(i.customerName.value_or(QString()));
    }
    // An entry without an invoice is taken to carry a payment.
    const DebtPayment &p = *entry.payment;
    return QStringLiteral("p|%1|%2|%3|%4").arg(ms).arg(p.amount).arg(p.customerId, p.customerName);
}

} // namespace

// For a sale, owes is a non-zero debt. A sale with no name gets the tile "ن" and the name "زبون
// كاش". E.g. no phone and 3 items gives the subline "- · 3 صنف".
TodaysFeedModel::Row TodaysFeedModel::rowFor(const TodayFeedEntry &entry) const
{
    Row row;
    row.time = dashboardTimeText(entry.time);
    if (const Invoice *invoice = entry.invoice) {
        row.invoice = invoice;
        row.owes = invoice->debtAmount() != 0;
        row.tile = missing(invoice->customerName) ? QStringLiteral("ن")
                                                  : nameInitial(*invoice->customerName, {});
        row.name =
            missing(invoice->customerName) ? QStringLiteral("زبون كاش") : *invoice->customerName;
        row.subline =
            (missing(invoice->customerPhone) ? QStringLiteral("-") : *invoice->customerPhone) +
            QStringLiteral(" · ") + QString::number(invoice->items.size()) + QStringLiteral(" صنف");
        row.pill = row.owes ? QStringLiteral("دين") : QStringLiteral("نقد");
        row.amount = moneyText(invoice->total);
        return row;
    }
    row.payment = entry.payment;
    row.name = entry.payment->customerName.isEmpty() ? QStringLiteral("زبون")
                                                     : entry.payment->customerName;
    row.subline = QStringLiteral("تسديد دين");
    row.pill = QStringLiteral("تسديد");
    row.amount = moneyText(entry.payment->amount);
    return row;
}

// Example: old keys [A, B, A] at rows 0 to 2 and new keys [C, A, B, A]. C gets a new id, the first
// A takes row 0's id and open state, B takes row 1's, and the second A takes row 2's.
void TodaysFeedModel::setFigures(const DashboardFigures &figures)
{
    // The rows shown so far by key; equal keys: the n-th of them matches the n-th before.
    QHash<QString, QList<qsizetype>> before;
    QHash<QString, int> seen;
    if (m_figures) {
        for (qsizetype i = 0; i < m_figures->feed.size(); ++i)
            before[keyOf(m_figures->feed[i])].append(i);
    }
    QList<Row> rows;
    rows.reserve(figures.feed.size());
    for (const TodayFeedEntry &entry : figures.feed) {
        Row row = rowFor(entry);
        const QString key = keyOf(entry);
        const QList<qsizetype> &kept = before[key];
        const int n = seen[key]++;
        if (n < kept.size()) {
            // kept holds positions in the old feed, which line up with m_rows because m_rows was
            // built from that feed in the same order.
            row.id = m_rows[kept[n]].id;
            row.expanded = m_rows[kept[n]].expanded;
        } else {
            // Ids count up from 1 and are never reused, so the view can use 0 to mean no row.
            row.id = m_nextId++;
        }
        rows.append(std::move(row));
    }
    // A full reset rather than insertions. The old rows' pointers into the previous figures stop
    // being used when the copy is replaced inside the reset.
    beginResetModel();
    m_figures = figures;
    m_rows = std::move(rows);
    endResetModel();
}

// Only this one row is reported as changed. The view updates its height itself after calling this.
void TodaysFeedModel::setExpanded(int row, bool expanded)
{
    m_rows[row].expanded = expanded;
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

// Each line's amount is price × quantity, e.g. 2 at 12500 gives moneyText(25000).
QList<TodaysFeedModel::DetailLine> TodaysFeedModel::detailLinesOf(const Invoice &invoice)
{
    QList<DetailLine> lines;
    for (const InvoiceItem &item : invoice.items) {
        lines.append({item.name + QStringLiteral(" × ") + QString::number(item.qty),
                      moneyText(item.price * double(item.qty))});
    }
    return lines;
}

// Empty for a sale's row. For a payment's row, the matching invoices are copied out so the list
// outlives the next delivery.
QList<Invoice> TodaysFeedModel::creditInvoicesOf(int row) const
{
    QList<Invoice> credit;
    if (const DebtPayment *payment = m_rows.at(row).payment) {
        for (const Invoice *invoice : m_figures->creditInvoicesOf(*payment))
            credit.append(*invoice);
    }
    return credit;
}

int TodaysFeedModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TodaysFeedModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // Display and accessibility both read the row's name.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_rows[index.row()].name;
    return {};
}

} // namespace zelvanor
