#pragma once

#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/expense.h"
#include "app/models/invoice.h"
#include "app/models/payment_mix.h"
#include "app/models/product.h"
#include "app/models/top_products.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>

namespace zelvanor {

// The five live lists the dashboard is drawn from, each newest first as delivered.
struct DashboardLists
{
    QList<Invoice> invoices;
    QList<Product> products;
    QList<Customer> customers;
    QList<DebtPayment> payments;
    QList<Expense> expenses;
};

// One entry of today's feed: exactly one of a sale or a debt payment, with its time.
struct TodayFeedEntry
{
    std::optional<QDateTime> time;
    const Invoice *invoice = nullptr;
    const DebtPayment *payment = nullptr;
};

// Every figure, list and series of the dashboard for the lists at a moment `now`. Computed
// afresh from the whole lists at every delivery, so in one pass over each list; the lists are
// shared, not copied, and the entries below point into them (a copy of the figures keeps the
// lists alive with it).
//
// Days are local: today starts at midnight of now's date, yesterday 24 hours before that. A
// record without a createdAt (not yet confirmed) belongs to no day. A time after now counts
// as today.
class DashboardFigures
{
public:
    static DashboardFigures compute(DashboardLists lists, const QDateTime &now);

    double todaySales = 0;
    double salesChange = 0;
    double todayProfit = 0;
    double profitChange = 0;
    PaymentMix paymentMix; // today's paid amounts by method, and today's credit
    double debtPaidToday = 0;
    double expensesToday = 0;
    qsizetype productCount = 0;
    double stockValue = 0; // sale price x quantity over all products
    double outstandingDebts = 0;
    qint64 oldestUnpaidDebtDays = 0;

    double receivedToday() const { return paymentMix.paid() + debtPaidToday; }
    double netDebtToday() const { return paymentMix.credit - debtPaidToday; }
    qsizetype invoicesToday() const { return todayInvoices.size(); }
    qsizetype lowStockCount() const { return lowStock.size(); }
    qsizetype debtorCount() const { return debtors.size(); }

    QList<double> sevenDaySales;           // oldest day first, today last
    QList<TopProducts::Entry> topProducts; // at most five, largest revenue first
    double topProductsScale = 1.0;

    QList<const Invoice *> todayInvoices; // newest first
    QList<TodayFeedEntry> feed;           // today's sales and debt payments, newest first
    QList<const Product *> lowStock;      // in the products' list order
    QList<const Customer *> debtors;      // largest debt first

    // The sales that left a debt recorded under a debt payment's customer name (any day), in
    // the invoices' list order; for the payments of today's feed.
    QList<const Invoice *> creditInvoicesOf(const DebtPayment &payment) const;

    const DashboardLists &lists() const { return m_lists; }

private:
    void countProducts();
    void countCustomers();
    void countPaymentsAndExpenses(const QDateTime &todayStart);
    void countInvoices(const QDateTime &todayStart, const QDateTime &now);
    void buildFeed();

    DashboardLists m_lists; // read only: the pointers above point into it
    QHash<QString, QList<const Invoice *>> m_creditByName;
};

} // namespace zelvanor
