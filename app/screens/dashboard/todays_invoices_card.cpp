#include "app/screens/dashboard/todays_invoices_card.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/dashboard_row_parts.h"
#include "app/screens/dashboard/invoice_expand_row.h"
#include "app/screens/dashboard/payment_row.h"
#include "app/theme/app_theme.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStackedWidget>

namespace zelvanor {

namespace {

// What tells one feed entry from another across deliveries: the records keep no id, and a
// sale or payment never changes after it is written.
QString keyOf(const TodayFeedEntry &entry)
{
    const qint64 ms = entry.time ? entry.time->toMSecsSinceEpoch() : -1;
    if (entry.invoice) {
        const Invoice &i = *entry.invoice;
        return QStringLiteral("i|%1|%2|%3|%4|%5")
            .arg(ms)
            .arg(i.total)
            .arg(i.paidAmount)
            .arg(i.items.size())
            .arg(i.customerName.value_or(QString()));
    }
    const DebtPayment &p = *entry.payment;
    return QStringLiteral("p|%1|%2|%3|%4").arg(ms).arg(p.amount).arg(p.customerId, p.customerName);
}

QWidget *rowFor(const TodayFeedEntry &entry, const DashboardFigures &figures)
{
    if (entry.invoice)
        return new InvoiceExpandRow(*entry.invoice);
    QList<Invoice> credit;
    for (const Invoice *invoice : figures.creditInvoicesOf(*entry.payment))
        credit.append(*invoice);
    return new PaymentRow(*entry.payment, std::move(credit));
}

} // namespace

TodaysInvoicesCard::TodaysInvoicesCard(QWidget *parent)
    : TitledCard(dashboardIcon(DashboardIcon::document, AppTheme::of(parent).accent),
                 QStringLiteral("فواتير اليوم"), {}, parent),
      m_stack(new QStackedWidget), m_list(new QWidget), m_rows(new QVBoxLayout(m_list))
{
    const AppPalette &palette = AppTheme::of(this);
    QLabel *empty = makeLabel(QStringLiteral("ما أكو فواتير اليوم لحد الآن"), 13.5, QFont::Normal,
                              palette.textSecondary);
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(60);
    m_stack->addWidget(empty);
    m_stack->addWidget(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    body()->addWidget(m_stack);
    new RiseIn(this, 320, 400);
}

int TodaysInvoicesCard::riseDelayOf(qsizetype position)
{
    return int(std::min<qsizetype>(position, 8)) * 30;
}

void TodaysInvoicesCard::setFeed(const DashboardFigures &figures)
{
    QHash<QString, QPointer<QWidget>> kept;
    QList<QPointer<QWidget>> order;
    QHash<QString, int> seen; // equal keys: the n-th of them matches the n-th before
    for (qsizetype i = 0; i < figures.feed.size(); ++i) {
        const TodayFeedEntry &entry = figures.feed[i];
        const QString key = keyOf(entry) + QLatin1Char('#') + QString::number(seen[keyOf(entry)]++);
        QPointer<QWidget> row = m_byKey.take(key);
        if (!row) {
            row = rowFor(entry, figures);
            new RiseIn(row, riseDelayOf(i), 400);
        }
        kept.insert(key, row);
        order.append(row);
    }
    const bool anyGone = !m_byKey.isEmpty();
    for (const QPointer<QWidget> &gone : std::as_const(m_byKey))
        delete gone.data();
    // The usual change is a new sale or payment on top: the rows below keep their places.
    const qsizetype added = order.size() - m_order.size();
    if (anyGone || added < 0 || order.mid(added) != m_order) {
        while (QLayoutItem *item = m_rows->takeAt(0))
            delete item;
        for (const QPointer<QWidget> &row : std::as_const(order))
            m_rows->addWidget(row);
    } else {
        for (qsizetype i = 0; i < added; ++i)
            m_rows->insertWidget(int(i), order[i]);
    }
    m_byKey = std::move(kept);
    m_order = std::move(order);
    m_stack->setCurrentIndex(m_order.isEmpty() ? 0 : 1);
    updateGeometry();
}

QList<QWidget *> TodaysInvoicesCard::rows() const
{
    QList<QWidget *> rows;
    for (const QPointer<QWidget> &row : m_order)
        rows.append(row.data());
    return rows;
}

bool TodaysInvoicesCard::showsEmptyText() const
{
    return m_stack->currentIndex() == 0;
}

} // namespace zelvanor
