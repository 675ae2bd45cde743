/*
 * Holds the history's live lists and range and derives the rows lazily. Deliveries and range
 * changes only mark the cache stale and emit changed; entries and received then run compute, which
 * finds each list's slice for the range by binary search and merges the two slices newest first
 * while summing what they took in. The service is created on first use from the store id.
 */
#include "app/screens/sales_history/sales_history_screen_state.h"

#include "app/services/store_data_service.h"
#include "app/widgets/date_text.h"

#include <QTime>
#include <QtGlobal>

#include <algorithm>

namespace zelvanor {

namespace {

// The first moment of a local day, in milliseconds since the epoch.
qint64 startOfDayMs(const QDate &day)
{
    // startOfDay with no zone uses local time, so a range follows the device's days.
    return day.startOfDay().toMSecsSinceEpoch();
}

// The records of [fromMs, toMs) in a list ordered newest first with the undated last: two
// binary searches, so a new sale costs nothing for a shop with years of records.
template<class Record>
std::pair<qsizetype, qsizetype> rangeIn(const QList<Record> &records, qint64 fromMs, qint64 toMs)
{
    // notBefore(ms) holds for records dated at or after ms; in a newest-first list with the
    // undated last it holds for a leading run and then fails, as partition_point requires.
    const auto notBefore = [](qint64 ms) {
        return
            [ms](const Record &r) { return r.createdAt && r.createdAt->toMSecsSinceEpoch() >= ms; };
    };
    // begin is the first record older than the exclusive end toMs; end is the first one older than
    // fromMs, or the undated tail. Example: times 30, 20, 10, undated and the range [15, 25) give
    // begin 1 and end 2, the one record at 20.
    const auto begin = std::partition_point(records.cbegin(), records.cend(), notBefore(toMs));
    const auto end = std::partition_point(begin, records.cend(), notBefore(fromMs));
    return {begin - records.cbegin(), end - records.cbegin()};
}

} // namespace

QDateTime HistoryEntries::date(qsizetype row) const
{
    const std::optional<QDateTime> &time =
        isPayment(row) ? payment(row).createdAt : invoice(row).createdAt;
    return time.value_or(QDateTime());
}

QString HistoryEntries::title(qsizetype row) const
{
    if (isPayment(row))
        return QStringLiteral("تسديد دين — ") + payment(row).customerName;
    const std::optional<QString> &name = invoice(row).customerName;
    // A missing or an empty name both give the plain sale title.
    if (!name || name->isEmpty())
        return QStringLiteral("فاتورة بيع");
    return QStringLiteral("فاتورة — ") + *name;
}

double HistoryEntries::received(qsizetype row) const
{
    return isPayment(row) ? payment(row).amount : invoice(row).paidAmount;
}

SalesHistoryScreenState::SalesHistoryScreenState(QString storeId, Clock clock, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_clock(std::move(clock))
{
    // Both ends start on the clock's today.
    m_from = m_to = now().date();
}

SalesHistoryScreenState::~SalesHistoryScreenState() = default;

QDateTime SalesHistoryScreenState::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

StoreDataService &SalesHistoryScreenState::service()
{
    // Created on first need, so a state that is never watched opens no service.
    if (!m_service)
        m_service = std::make_unique<StoreDataService>(m_storeId);
    return *m_service;
}

void SalesHistoryScreenState::watch()
{
    // Either active subscription counts as watched, so further calls do nothing.
    if (m_invoicesSubscription.isActive() || m_paymentsSubscription.isActive())
        return;
    try {
        m_invoicesSubscription =
            service().watchInvoices([this](const QList<Invoice> &list) { setInvoices(list); },
                                    [this](const std::exception &) { setInvoicesFailed(); });
        m_paymentsSubscription =
            service().watchPayments([this](const QList<DebtPayment> &list) { setPayments(list); },
                                    [this](const std::exception &) { setPaymentsFailed(); });
    } catch (const std::exception &) {
        // No database to listen to: the history stays empty.
    }
}

void SalesHistoryScreenState::setInvoices(QList<Invoice> invoices)
{
    m_invoices = std::move(invoices);
    invalidate();
}

void SalesHistoryScreenState::setPayments(QList<DebtPayment> payments)
{
    m_payments = std::move(payments);
    invalidate();
}

void SalesHistoryScreenState::setInvoicesFailed()
{
    // A failed list is treated as empty, so its records simply drop out of the rows and the total.
    setInvoices({});
}

void SalesHistoryScreenState::setPaymentsFailed()
{
    setPayments({});
}

bool SalesHistoryScreenState::inRange(const std::optional<QDateTime> &time) const
{
    if (!time)
        return false;
    const qint64 ms = time->toMSecsSinceEpoch();
    // The end is the start of the day after m_to, exclusive, so all of m_to counts: for a range of
    // one day, any time on that day is in and midnight after it is out.
    return ms >= startOfDayMs(m_from) && ms < startOfDayMs(m_to.addDays(1));
}

QDate SalesHistoryScreenState::lastSelectableDate() const
{
    // The date 24 hours after now.
    return now().addSecs(24 * 60 * 60).date();
}

void SalesHistoryScreenState::pickFrom(const QDate &day)
{
    m_from = day;
    // Picking a from-day of the 10th while to is the 5th moves to up to the 10th as well.
    if (m_from > m_to)
        m_to = m_from;
    invalidate();
}

void SalesHistoryScreenState::pickTo(const QDate &day)
{
    m_to = day;
    if (m_to < m_from)
        m_from = m_to;
    invalidate();
}

void SalesHistoryScreenState::selectToday()
{
    m_from = m_to = now().date();
    invalidate();
}

void SalesHistoryScreenState::invalidate()
{
    // Only marks the cache; the work waits until entries or received is read.
    m_valid = false;
    emit changed();
}

const HistoryEntries &SalesHistoryScreenState::entries() const
{
    compute();
    return m_entries;
}

double SalesHistoryScreenState::received() const
{
    compute();
    return m_received;
}

void SalesHistoryScreenState::compute() const
{
    // A valid cache is returned as it is, so repeated reads between changes cost nothing.
    if (m_valid)
        return;
    const qint64 fromMs = startOfDayMs(m_from);
    const qint64 toMs = startOfDayMs(m_to.addDays(1));
    const auto [i0, i1] = rangeIn(m_invoices, fromMs, toMs);
    const auto [p0, p1] = rangeIn(m_payments, fromMs, toMs);

    // Both slices are newest first: one merge; at equal times the sale comes first.
    std::vector<HistoryEntries::Ref> order;
    order.reserve(size_t((i1 - i0) + (p1 - p0)));
    double fromInvoices = 0;
    double fromPayments = 0;
    qsizetype i = i0, p = p0;
    while (i < i1 || p < p1) {
        // The slices hold only dated records, so createdAt is read directly. A payment goes first
        // only when strictly newer, so the invoice wins ties; once the invoices run out, the rest
        // are payments. Invoices at 50, 30 and payments at 50, 40 merge as invoice 50, payment 50,
        // payment 40, invoice 30.
        const bool takePayment =
            i == i1 || (p < p1 && m_payments[p].createdAt->toMSecsSinceEpoch() >
                                      m_invoices[i].createdAt->toMSecsSinceEpoch());
        if (takePayment) {
            fromPayments += m_payments[p].amount;
            order.push_back({true, p++});
        } else {
            fromInvoices += m_invoices[i].paidAmount;
            order.push_back({false, i++});
        }
    }
    // The entries hold the whole lists, with the order indexing into them.
    m_entries = HistoryEntries(m_invoices, m_payments, std::move(order));
    m_received = fromInvoices + fromPayments;
    m_valid = true;
}

QString SalesHistoryScreenState::fmt(const QDate &date)
{
    return isoDateText(date);
}

int SalesHistoryScreenState::entranceDelayMs(int position)
{
    // Position 3 waits 75 ms; from position 8 on every row waits 200 ms.
    return qMin(position, 8) * 25;
}

} // namespace zelvanor
