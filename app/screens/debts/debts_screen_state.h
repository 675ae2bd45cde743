#pragma once

#include "app/models/customer.h"
#include "app/models/invoice.h"
#include "engine/subscription.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace zelvanor {

class StoreDataService;

// The debts screen's rules, without widgets: the debtors and their figures from the live
// customers, each debtor's credit invoices from the live invoices, the reminder text and the
// pending focus request. The screen draws it and forwards input.
class DebtsScreenState : public QObject
{
    Q_OBJECT
public:
    DebtsScreenState(QString storeId, QString storeName, QObject *parent = nullptr);
    ~DebtsScreenState() override;

    const QString &storeId() const { return m_storeId; }
    const QString &storeName() const { return m_storeName; }
    StoreDataService &service();

    // Subscribes both live lists on the first call.
    void watch();
    // Deliveries of the live lists (newest first); a failed list has no value until the next.
    void setCustomers(QList<Customer> customers);
    void setInvoices(QList<Invoice> invoices);
    void setCustomersFailed();
    void setInvoicesFailed();
    // Both lists hold a value: until then the screen shows its loading indicator.
    bool hasData() const { return m_customersDelivered && m_invoicesDelivered; }

    // The customers whose debt is above 0, in the live list's order (newest customer first).
    const QList<Customer> &debtors() const { return m_debtors; }
    double totalDebt() const { return m_totalDebt; }
    qsizetype debtorCount() const { return m_debtors.size(); }
    const QList<Invoice> &invoices() const { return m_invoices; }
    // The debtor's invoices that still owe something: by the exact phone when he has one,
    // else by the exact name. Payments are not set against invoices.
    QList<Invoice> creditInvoicesOf(const Customer &debtor) const;

    // A new id in the focus holder; the holder cleared changes nothing.
    void onFocusRequested(const std::optional<QString> &customerId);
    const std::optional<QString> &pendingFocusId() const { return m_pendingFocusId; }
    struct FocusOutcome
    {
        std::optional<Customer> debtor; // none: the customer owes nothing or does not exist
    };
    // Once both lists hold a value: the pending request's outcome, and the request dropped.
    std::optional<FocusOutcome> takeFocusRequest();

    // "هلا <name>، تحية من محل <shop>. ..." with the debt as a whole number.
    static QString reminderText(const Customer &debtor, const QString &storeName);
    // The RiseIn delay of a row: min(position, 8) x 60 ms.
    static int entranceDelayMs(int position);
    // The badge's letter: the name's first character, "؟" for an empty name.
    static QString badgeText(const QString &name);
    // The phone, or "ما أكو رقم" when there is none.
    static QString phoneText(const QString &phone);

signals:
    void changed();

private:
    QString m_storeId;
    QString m_storeName;
    std::unique_ptr<StoreDataService> m_service;
    Subscription m_customersSubscription;
    Subscription m_invoicesSubscription;
    bool m_customersDelivered = false;
    bool m_invoicesDelivered = false;
    QList<Customer> m_debtors;
    double m_totalDebt = 0;
    QList<Invoice> m_invoices;
    std::optional<QString> m_pendingFocusId;
};

} // namespace zelvanor
