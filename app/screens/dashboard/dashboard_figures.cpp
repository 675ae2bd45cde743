#include "app/screens/dashboard/dashboard_figures.h"

#include "app/models/debtor_summary.h"
#include "app/models/percent_change.h"

#include <algorithm>
#include <utility>

namespace zelvanor {

namespace {

constexpr qint64 kDaySeconds = 86400;
constexpr qsizetype kChartDays = 7;

// A dated record at or after `start`. Times are compared as QDateTimes: two local times of one
// offset compare without converting either, where a conversion to UTC would cost a zone
// lookup per record.
bool since(const std::optional<QDateTime> &time, const QDateTime &start)
{
    return time && *time >= start;
}

bool newerFirst(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    // A missing time counts as the earliest possible.
    if (!b)
        return bool(a);
    return a && *a > *b;
}

} // namespace

DashboardFigures DashboardFigures::compute(DashboardLists lists, const QDateTime &now)
{
    DashboardFigures figures;
    figures.m_lists = std::move(lists);
    QDateTime todayStart = now;
    todayStart.setTime(QTime(0, 0));
    figures.countProducts();
    figures.countCustomers();
    figures.countPaymentsAndExpenses(todayStart);
    figures.countInvoices(todayStart, now);
    figures.buildFeed();
    return figures;
}

void DashboardFigures::countProducts()
{
    const QList<Product> &products = m_lists.products;
    productCount = products.size();
    for (const Product &product : products) {
        stockValue += product.price * double(product.quantity);
        if (product.isLowOnStock())
            lowStock.append(&product);
    }
}

void DashboardFigures::countCustomers()
{
    DebtorSummary summary = DebtorSummary::of(std::as_const(m_lists.customers));
    debtors = std::move(summary.debtors);
    outstandingDebts = summary.total;
}

void DashboardFigures::countPaymentsAndExpenses(const QDateTime &todayStart)
{
    for (const DebtPayment &payment : std::as_const(m_lists.payments)) {
        if (!since(payment.createdAt, todayStart))
            continue;
        debtPaidToday += payment.amount;
        feed.append({payment.createdAt, nullptr, &payment});
        // The payment rows list the sales of this name that left a debt.
        m_creditByName.insert(payment.customerName, {});
    }
    for (const Expense &expense : std::as_const(m_lists.expenses)) {
        if (since(expense.createdAt, todayStart))
            expensesToday += expense.amount;
    }
}

// The one pass over the invoices: today's and yesterday's sums, the chart's seven days, the
// oldest unpaid sale and the credit sales under the names of today's payers.
void DashboardFigures::countInvoices(const QDateTime &todayStart, const QDateTime &now)
{
    const QDateTime yesterdayStart = todayStart.addSecs(-kDaySeconds);
    // The chart's windows: day i runs from dayStarts[i] (inclusive) to dayStarts[i + 1].
    QDateTime dayStarts[kChartDays + 1];
    for (qsizetype i = 0; i <= kChartDays; ++i)
        dayStarts[i] = todayStart.addSecs((i - (kChartDays - 1)) * kDaySeconds);
    double yesterdaySales = 0;
    double yesterdayProfit = 0;
    TopProducts top;
    OldestUnpaidSale oldest(debtors);
    sevenDaySales = QList<double>(kChartDays, 0.0);

    for (const Invoice &invoice : std::as_const(m_lists.invoices)) {
        if (!m_creditByName.isEmpty() && invoice.customerName && invoice.isCredit()) {
            const auto payer = m_creditByName.find(*invoice.customerName);
            if (payer != m_creditByName.end())
                payer->append(&invoice);
        }
        if (!invoice.createdAt)
            continue;
        const QDateTime &time = *invoice.createdAt;
        oldest.consider(invoice);
        if (time < dayStarts[0])
            continue;
        for (qsizetype day = kChartDays - 1; day >= 0; --day) {
            if (time >= dayStarts[day]) {
                if (time < dayStarts[day + 1])
                    sevenDaySales[day] += invoice.total;
                break;
            }
        }
        if (time >= todayStart) {
            todaySales += invoice.total;
            todayProfit += invoice.realizedProfit();
            paymentMix.addSale(invoice);
            top.add(invoice);
            todayInvoices.append(&invoice);
        } else if (time >= yesterdayStart) {
            yesterdaySales += invoice.total;
            yesterdayProfit += invoice.realizedProfit();
        }
    }
    salesChange = percentChange(todaySales, yesterdaySales);
    profitChange = percentChange(todayProfit, yesterdayProfit);
    topProducts = top.entries();
    topProductsScale = TopProducts::scaleOf(topProducts);
    oldestUnpaidDebtDays = oldest.daysAt(now);
}

void DashboardFigures::buildFeed()
{
    // The live list is newest first already; sorting keeps that true whatever the list did.
    std::stable_sort(
        todayInvoices.begin(), todayInvoices.end(),
        [](const Invoice *a, const Invoice *b) { return newerFirst(a->createdAt, b->createdAt); });
    QList<TodayFeedEntry> entries;
    entries.reserve(todayInvoices.size() + feed.size());
    for (const Invoice *invoice : std::as_const(todayInvoices))
        entries.append({invoice->createdAt, invoice, nullptr});
    entries.append(feed); // today's payments
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TodayFeedEntry &a, const TodayFeedEntry &b) {
                         return newerFirst(a.time, b.time);
                     });
    feed = std::move(entries);
}

QList<const Invoice *> DashboardFigures::creditInvoicesOf(const DebtPayment &payment) const
{
    return m_creditByName.value(payment.customerName);
}

} // namespace zelvanor
