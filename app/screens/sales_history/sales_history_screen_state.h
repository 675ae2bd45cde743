#pragma once

#include "app/models/debt_payment.h"
#include "app/models/invoice.h"
#include "engine/subscription.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zelvanor {

class StoreDataService;

// The rows of the history: the sales and debt payments of the range, newest first. Holds the
// lists it was made from, so a row costs a position, not a copy of its record.
class HistoryEntries
{
public:
    struct Ref
    {
        bool isPayment = false;
        qsizetype index = 0; // in invoices() or payments()
    };

    HistoryEntries() = default;
    HistoryEntries(QList<Invoice> invoices, QList<DebtPayment> payments, std::vector<Ref> order)
        : m_invoices(std::move(invoices)), m_payments(std::move(payments)),
          m_order(std::move(order))
    {
    }

    qsizetype size() const { return qsizetype(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    bool isPayment(qsizetype row) const { return m_order[size_t(row)].isPayment; }
    const Invoice &invoice(qsizetype row) const { return m_invoices[m_order[size_t(row)].index]; }
    const DebtPayment &payment(qsizetype row) const
    {
        return m_payments[m_order[size_t(row)].index];
    }
    // The record's createdAt (every listed record has one).
    QDateTime date(qsizetype row) const;
    // "تسديد دين — <name>", "فاتورة — <name>" or "فاتورة بيع".
    QString title(qsizetype row) const;
    // What the row took in: the invoice's paidAmount or the payment's amount.
    double received(qsizetype row) const;
    // An invoice that left part of its total owed.
    bool isCredit(qsizetype row) const { return !isPayment(row) && invoice(row).debtAmount() > 0; }

private:
    QList<Invoice> m_invoices;
    QList<DebtPayment> m_payments;
    std::vector<Ref> m_order;
};

// The sales history's rules, without widgets: the range of whole local days (today when
// created, moved only by the date picks and "اليوم"), the entries in it and the amount
// received. Takes "now" from the clock it is given.
class SalesHistoryScreenState : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit SalesHistoryScreenState(QString storeId, Clock clock = {}, QObject *parent = nullptr);
    ~SalesHistoryScreenState() override;

    StoreDataService &service();
    // Subscribes both live lists on the first call.
    void watch();
    // Deliveries of the live lists, newest first with the records not yet dated last (as the
    // service orders them). A list that has delivered nothing, or failed, counts as empty.
    void setInvoices(QList<Invoice> invoices);
    void setPayments(QList<DebtPayment> payments);
    void setInvoicesFailed();
    void setPaymentsFailed();

    QDate from() const { return m_from; }
    QDate to() const { return m_to; }
    // Whole local days, both ends included; a record without a time is never in range.
    bool inRange(const std::optional<QDateTime> &time) const;

    // The picker's limits: 1 January 2024 to tomorrow.
    static QDate firstSelectableDate() { return QDate(2024, 1, 1); }
    QDate lastSelectableDate() const;
    // A chosen day: the other end follows when the range would turn around.
    void pickFrom(const QDate &day);
    void pickTo(const QDate &day);
    void selectToday();

    const HistoryEntries &entries() const;
    double received() const;

    // 2026-08-09.
    static QString fmt(const QDate &date);
    // The RiseIn delay of a row: min(position, 8) x 25 ms.
    static int entranceDelayMs(int position);

signals:
    void changed();

private:
    QDateTime now() const;
    void invalidate();
    void compute() const;

    QString m_storeId;
    Clock m_clock;
    std::unique_ptr<StoreDataService> m_service;
    Subscription m_invoicesSubscription;
    Subscription m_paymentsSubscription;
    QList<Invoice> m_invoices;
    QList<DebtPayment> m_payments;
    QDate m_from;
    QDate m_to;

    mutable bool m_valid = false;
    mutable HistoryEntries m_entries;
    mutable double m_received = 0;
};

} // namespace zelvanor
