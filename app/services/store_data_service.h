#pragma once

#include "app/models/backup_record.h"
#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/expense.h"
#include "app/models/inventory_log.h"
#include "app/models/invoice.h"
#include "app/models/product.h"
#include "app/services/live_record_list.h"
#include "engine/subscription.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace zelvanor {

// The business records of one shop (the sub-collections of stores/{storeId}). Live lists carry
// whole sub-collections, newest first; operations complete when their writes are confirmed and
// raise the database's failures unchanged. Holds nothing but the store id: an operation keeps
// running to its end even when the service is destroyed meanwhile.
class StoreDataService
{
public:
    explicit StoreDataService(QString storeId);

    const QString &storeId() const { return m_storeId; }

    // Ordered by createdAt, newest first; documents without a createdAt come last.
    Subscription watchProducts(RecordListHandler<Product> onList,
                               ListErrorHandler onError = {}) const;
    Subscription watchInvoices(RecordListHandler<Invoice> onList,
                               ListErrorHandler onError = {}) const;
    Subscription watchCustomers(RecordListHandler<Customer> onList,
                                ListErrorHandler onError = {}) const;
    Subscription watchPayments(RecordListHandler<DebtPayment> onList,
                               ListErrorHandler onError = {}) const;
    Subscription watchExpenses(RecordListHandler<Expense> onList,
                               ListErrorHandler onError = {}) const;
    Subscription watchInventoryLog(RecordListHandler<InventoryLogEntry> onList,
                                   ListErrorHandler onError = {}) const;
    Subscription watchBackups(RecordListHandler<BackupRecord> onList,
                              ListErrorHandler onError = {}) const;

    // One batch: the invoice, a stock decrement per line and, when part of the total stays
    // unpaid and a name is given, the customer's debt (found by the exact phone text).
    QCoro::Task<void> checkout(QList<InvoiceItem> items, double total, double paidAmount,
                               PaymentMethod paymentMethod, QString customerName,
                               QString customerPhone, QString soldByName) const;
    // The new product's id. Logs `added` and, for a stock bought at a cost, an expense.
    QCoro::Task<QString> addProduct(QString name, QString category, double price, double cost,
                                    qint64 quantity, qint64 reorderLevel) const;
    // Writes the typed quantity as it is; logs the change against previousQuantity.
    QCoro::Task<void> updateProduct(QString productId, QString name, QString category, double price,
                                    double cost, qint64 previousQuantity, qint64 newQuantity,
                                    qint64 reorderLevel) const;
    QCoro::Task<void> restockProduct(QString productId, QString productName, qint64 quantityAdded,
                                     double cost, double price) const;
    QCoro::Task<void> deleteProduct(QString productId, QString productName) const;
    // One batch: the customer's debt lowered by the amount (it may go below 0) and the payment.
    QCoro::Task<void> recordPayment(Customer customer, double amount) const;
    // The new expense's id.
    QCoro::Task<QString> addExpense(ExpenseCategory category, std::optional<QString> note,
                                    double amount) const;
    QCoro::Task<void> deleteExpense(QString expenseId) const;
    // A dated record of the numbers of products, customers and invoices, counted by the server.
    QCoro::Task<void> runBackup() const;

private:
    QString m_storeId;
};

} // namespace zelvanor
