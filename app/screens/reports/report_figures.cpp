/*
 * Reduces the shop's invoice, customer and debt-payment lists to one report period's figures and
 * those of the period before it, in a single pass per list. The ranges and caption come from
 * report_period. Each invoice then falls into the period, the previous range or neither. The chart
 * series is built afterwards from the period's invoices only.
 */
#include "app/screens/reports/report_figures.h"

#include "app/models/percent_change.h"

#include <vector>

namespace zelvanor {

double ReportKpi::change() const
{
    return percentChange(value, previous);
}

QList<ReportKpi> ReportFigures::kpis() const
{
    // This order is the KPI cards' order. Only the invoice count is flagged as a count.
    return {
        {QStringLiteral("إجمالي المبيعات"), revenue, previousRevenue, false},
        {QStringLiteral("صافي الربح"), profit, previousProfit, false},
        {QStringLiteral("عدد الفواتير"), double(invoiceCount), double(previousCount), true},
        {QStringLiteral("المبلغ الواصل"), received, previousReceived, false},
    };
}

ReportFigures computeReportFigures(const ReportInputs &lists, ReportPeriod period,
                                   const std::optional<PickedDays> &custom, const QDateTime &now)
{
    ReportFigures f;
    const bool hasCustom = period == ReportPeriod::custom && custom.has_value();
    f.range = reportRangeFor(period, now, custom);
    f.previousRange = previousRangeFor(period, f.range);
    f.caption = reportRangeLabel(period, f.range, hasCustom);
    f.debts = DebtorSummary::of(lists.customers);

    // The comparison range ends where the period starts, so a record is in one at most.
    OldestUnpaidSale oldest(f.debts.debtors);
    TopProducts top;
    std::vector<qsizetype> inPeriod;
    for (qsizetype i = 0; i < lists.invoices.size(); ++i) {
        const Invoice &invoice = lists.invoices[i];
        // This runs before the range checks, so a debtor's oldest unpaid sale is found even when
        // it lies outside both ranges.
        oldest.consider(invoice);
        if (f.range.contains(invoice.createdAt)) {
            inPeriod.push_back(i);
            f.revenue += invoice.total;
            f.profit += invoice.realizedProfit();
            f.paymentMix.addSale(invoice);
            top.add(invoice);
        } else if (f.previousRange.contains(invoice.createdAt)) {
            ++f.previousCount;
            f.previousRevenue += invoice.total;
            f.previousProfit += invoice.realizedProfit();
            // The previous received total starts from what was paid on each sale. The period's
            // counterpart comes from the payment mix instead.
            f.previousReceived += invoice.paidAmount;
        }
    }
    // Debt payments are money received, in cash, but no sale.
    for (const DebtPayment &payment : lists.payments) {
        if (f.range.contains(payment.createdAt))
            f.paymentMix.paidBy(PaymentMethod::cash) += payment.amount;
        else if (f.previousRange.contains(payment.createdAt))
            f.previousReceived += payment.amount;
    }
    // A range over the whole history shares the list rather than copying every invoice.
    if (qsizetype(inPeriod.size()) == lists.invoices.size()) {
        // Both branches keep the input order of the invoices.
        f.invoices = lists.invoices;
    } else {
        f.invoices.reserve(qsizetype(inPeriod.size()));
        for (const qsizetype i : inPeriod)
            f.invoices.append(lists.invoices[i]);
    }
    f.invoiceCount = f.invoices.size();
    f.newCredit = f.paymentMix.credit;
    // This is read after the debt-payment loop, so the period's received total includes debt
    // payments counted as cash.
    f.received = f.paymentMix.paid();
    f.oldestUnpaidDays = oldest.daysAt(now);

    // The series is built from the period's invoices alone, so the previous range never reaches
    // the chart.
    f.series = buildReportSeries(f.invoices, period, f.range);
    f.topProducts = top.entries();
    f.topRevenue = TopProducts::scaleOf(f.topProducts);
    return f;
}

} // namespace zelvanor
