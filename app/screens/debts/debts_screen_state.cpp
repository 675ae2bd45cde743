/*
 * Keeps the debts screen's data: it subscribes to the store's customers and invoices, keeps only
 * the debtors and the sum of their debts, and emits changed on each delivery or failure. It also
 * holds one pending focus id until there is data to match it against, and supplies the texts and
 * timings the screen's widgets use. The data service is created on first use.
 */
#include "app/screens/debts/debts_screen_state.h"

#include "app/services/store_data_service.h"
#include "app/widgets/name_initial.h"
#include "app/widgets/number_text.h"

#include <QtGlobal>

#include <algorithm>

namespace zelvanor {

DebtsScreenState::DebtsScreenState(QString storeId, QString storeName, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_storeName(std::move(storeName))
{
}

DebtsScreenState::~DebtsScreenState() = default;

StoreDataService &DebtsScreenState::service()
{
    // Created on first use for this store's id, and kept for the state's lifetime.
    if (!m_service)
        m_service = std::make_unique<StoreDataService>(m_storeId);
    return *m_service;
}

void DebtsScreenState::watch()
{
    // A second call while either subscription is active does nothing, so the store is never
    // watched twice.
    if (m_customersSubscription.isActive() || m_invoicesSubscription.isActive())
        return;
    try {
        m_customersSubscription =
            service().watchCustomers([this](const QList<Customer> &list) { setCustomers(list); },
                                     [this](const std::exception &) { setCustomersFailed(); });
        m_invoicesSubscription =
            service().watchInvoices([this](const QList<Invoice> &list) { setInvoices(list); },
                                    [this](const std::exception &) { setInvoicesFailed(); });
    } catch (const std::exception &) {
        // No database to listen to: the screen stays on its loading indicator.
    }
}

void DebtsScreenState::setCustomers(QList<Customer> customers)
{
    // Only debtors are kept, and the total adds up only their debts: customers owing 5000 and 2500
    // plus one who is not a debtor give a total of 7500.
    QList<Customer> debtors;
    double total = 0;
    for (const Customer &customer : std::as_const(customers)) {
        if (customer.isDebtor()) {
            debtors.append(customer);
            total += customer.debt;
        }
    }
    m_debtors = std::move(debtors);
    m_totalDebt = total;
    m_customersDelivered = true;
    emit changed();
}

void DebtsScreenState::setInvoices(QList<Invoice> invoices)
{
    m_invoices = std::move(invoices);
    m_invoicesDelivered = true;
    emit changed();
}

void DebtsScreenState::setCustomersFailed()
{
    // A failure clears the delivered flag but keeps the last debtors and total in memory.
    m_customersDelivered = false;
    emit changed();
}

void DebtsScreenState::setInvoicesFailed()
{
    m_invoicesDelivered = false;
    emit changed();
}

QList<Invoice> DebtsScreenState::creditInvoicesOf(const Customer &debtor) const
{
    // An invoice is matched by phone when the debtor has one, and by name otherwise; only invoices
    // with a positive debt amount are considered.
    const bool byPhone = !debtor.phone.isEmpty();
    QList<Invoice> found;
    for (const Invoice &invoice : m_invoices) {
        if (invoice.debtAmount() <= 0)
            continue;
        const std::optional<QString> &key = byPhone ? invoice.customerPhone : invoice.customerName;
        if (key.value_or(QString()) == (byPhone ? debtor.phone : debtor.name))
            found.append(invoice);
    }
    return found;
}

void DebtsScreenState::onFocusRequested(const std::optional<QString> &customerId)
{
    if (!customerId)
        return;
    // A newer request replaces a pending one that has not yet been served.
    m_pendingFocusId = customerId;
    emit changed();
}

std::optional<DebtsScreenState::FocusOutcome> DebtsScreenState::takeFocusRequest()
{
    // The id stays pending until data has arrived, so a request that comes before the data is
    // served on a later refresh.
    if (!m_pendingFocusId || !hasData())
        return std::nullopt;
    FocusOutcome outcome;
    const auto it = std::find_if(m_debtors.cbegin(), m_debtors.cend(),
                                 [this](const Customer &c) { return c.id == *m_pendingFocusId; });
    // An id that matches no debtor still yields an outcome, with no debtor; the id is cleared in
    // both cases.
    if (it != m_debtors.cend())
        outcome.debtor = *it;
    m_pendingFocusId.reset();
    return outcome;
}

QString DebtsScreenState::reminderText(const Customer &debtor, const QString &storeName)
{
    // The debt is written as a whole number inside the message.
    return QStringLiteral("هلا ") + debtor.name + QStringLiteral("، تحية من محل ") + storeName +
           QStringLiteral(". يرجى تسديد المبلغ المتبقي بذمتك وهو ") + wholeNumberText(debtor.debt) +
           QStringLiteral(" د.ع بأقرب وقت. شكراً إلك.");
}

int DebtsScreenState::entranceDelayMs(int position)
{
    // 60 ms per position, capped at position 8: row 3 waits 180 ms, and row 20 waits 480 ms, the
    // same as row 8.
    return qMin(position, 8) * 60;
}

QString DebtsScreenState::badgeText(const QString &name)
{
    return nameInitial(name);
}

QString DebtsScreenState::phoneText(const QString &phone)
{
    // An empty phone is replaced by a fixed placeholder text.
    return phone.isEmpty() ? QStringLiteral("ما أكو رقم") : phone;
}

} // namespace zelvanor
