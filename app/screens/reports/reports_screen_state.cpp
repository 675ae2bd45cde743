/*
 * Holds the reports page's lists and choices and turns them into figures through
 * computeReportFigures, always at the clock's current time. Each setter stores its list and marks
 * it delivered for hasData(). The picker answer, the period tabs and the export guard only change
 * small fields. The export path copies everything into a closure so the figures can be computed
 * away from this object.
 */
#include "app/screens/reports/reports_screen_state.h"

#include <utility>

namespace zelvanor {

ReportsScreenState::ReportsScreenState(Clock now) : m_now(std::move(now)) {}

void ReportsScreenState::setInvoices(QList<Invoice> invoices)
{
    m_lists.invoices = std::move(invoices);
    m_hasInvoices = true;
}

void ReportsScreenState::setCustomers(QList<Customer> customers)
{
    m_lists.customers = std::move(customers);
    m_hasCustomers = true;
}

void ReportsScreenState::setPayments(QList<DebtPayment> payments)
{
    m_lists.payments = std::move(payments);
    m_hasPayments = true;
}

void ReportsScreenState::finishPicking(const std::optional<PickedDays> &picked)
{
    // A reversed pick is swapped before it is stored, so a range from the 10th back to the 2nd is
    // kept as the 2nd to the 10th.
    if (picked)
        m_customRange =
            picked->first <= picked->last ? *picked : PickedDays{picked->last, picked->first};
    m_period = ReportPeriod::custom;
}

ReportsScreenState::PickerLimits ReportsScreenState::pickerLimits() const
{
    const QDateTime at = now();
    // The last day comes from adding 24 hours to the time, not a day to the date. At 15:00 on 31
    // December this gives 1 January; the first day is 1 January two years before the current year.
    return {QDate(at.date().year() - 2, 1, 1), at.addSecs(24 * 3600).date()};
}

bool ReportsScreenState::beginExport()
{
    if (m_exporting)
        return false;
    m_exporting = true;
    return true;
}

ReportFigures ReportsScreenState::figures() const
{
    return computeReportFigures(m_lists, m_period, m_customRange, now());
}

std::function<ReportExportFigures()> ReportsScreenState::exportFigures() const
{
    // The lists, the period, the range and the time are captured by value, so the closure never
    // reads this object. The time is fixed when exportFigures() is called, not when the function
    // runs.
    return [lists = m_lists, period = m_period, custom = m_customRange, at = now()] {
        ReportFigures all = computeReportFigures(lists, period, custom, at);
        return ReportExportFigures{all.caption, std::move(all.invoices), all.revenue, all.newCredit,
                                   all.profit};
    };
}

} // namespace zelvanor
