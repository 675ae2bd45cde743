/*
 * Carries out one shop's reads and writes on the default backend app's database. Each public
 * method resolves the shop with Shop::of at call time. It then either hands a sub-collection to
 * SharedRecordWatch, so screens watching the same list share one listener, or returns a coroutine
 * from the anonymous namespace that does the work. Those coroutines check numbers before any
 * write, so a refused value reaches the caller's co_await as a DbError. The main write comes
 * first; side records for the inventory log and purchase expenses follow, and their own failures
 * are ignored. A sale's invoice, stock changes and customer balance commit in one batch.
 */
#include "app/services/store_data_service.h"

#include "app/app_services.h"
#include "app/models/quantity_limit.h"
#include "app/services/shared_record_watch.h"
#include "plugins/backend_core/backend.h"

#include <QCryptographicHash>

#include <cmath>
#include <stdexcept>

namespace zelvanor {

namespace {

using docdb::Value;

// The shop's document and sub-collections on the default app's database, as values that a
// running operation keeps for itself.
struct Shop
{
    // Held by value, so a coroutine keeps its own copy of the database handle and id while
    // suspended.
    docdb::Database db;
    QString storeId;

    static Shop of(const QString &storeId)
    {
        // Evaluated in the public methods before a task exists, so a missing default app throws at
        // the call itself, not at the co_await.
        backend::BackendApp *app = AppServices::backend().defaultApp();
        if (!app)
            throw std::logic_error("the default backend app is not initialised");
        return {app->database(), storeId};
    }

    docdb::DocumentReference storeDoc() const
    {
        // Every collection below lives under stores/<storeId>.
        return db.collection(QStringLiteral("stores")).document(storeId);
    }
    docdb::CollectionReference sub(const char *name) const
    {
        return storeDoc().collection(QString::fromLatin1(name));
    }
    docdb::CollectionReference products() const { return sub("products"); }
    docdb::CollectionReference invoices() const { return sub("invoices"); }
    docdb::CollectionReference customers() const { return sub("customers"); }
    docdb::CollectionReference payments() const { return sub("payments"); }
    docdb::CollectionReference expenses() const { return sub("expenses"); }
    docdb::CollectionReference inventoryLog() const { return sub("inventoryLog"); }
    docdb::CollectionReference backups() const { return sub("backups"); }
};

// Amounts and prices must be finite: one NaN or infinity stored in a debt or a price would poison
// that balance and every figure summed over it for good. Checked inside the operations, so the
// refusal reaches the caller's co_await like a database failure.
void requireFinite(double value, const char *what)
{
    // isfinite rejects NaN and both infinities; zero and negative values pass.
    if (!std::isfinite(value))
        throw docdb::DbError(docdb::ErrorCode::InvalidArgument,
                             QStringLiteral("%1 is not a finite number").arg(QLatin1String(what)));
}

void requireQuantity(qint64 quantity, const char *what)
{
    // isWithinQuantityLimit decides the range; a refusal takes the same InvalidArgument path as a
    // non-finite number.
    if (!isWithinQuantityLimit(quantity))
        throw docdb::DbError(docdb::ErrorCode::InvalidArgument,
                             QStringLiteral("%1 is out of range").arg(QLatin1String(what)));
}

void requireValidProduct(const Product &product)
{
    requireFinite(product.price, "the price");
    requireFinite(product.cost, "the cost");
    // Both stock figures go through the same limit.
    requireQuantity(product.quantity, "the quantity");
    requireQuantity(product.reorderLevel, "the reorder level");
}

// A customer first met in a credit sale is stored under an id made from the exact phone text, so
// two first sales to one phone at the same time (two tills, or a second checkout started before
// the first has ended) land on one document: the first creates it, the others add to it.
QString customerIdForPhone(const QString &phone)
{
    // The hex of a SHA-256 digest gives a 64-character suffix whatever characters the phone holds,
    // so any phone text makes a usable id.
    return QStringLiteral("phone-") +
           QString::fromLatin1(
               QCryptographicHash::hash(phone.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Side records: the change that caused them stays written whatever happens to them.
QCoro::Task<void> logInventory(Shop shop, QString productId, QString productName,
                               InventoryLogType type, std::optional<qint64> quantityDelta = {},
                               std::optional<QString> note = {})
{
    // Fields are moved from the coroutine's own by-value parameters, which live in its frame
    // across the co_await.
    const InventoryLogEntry entry{std::move(productId), std::move(productName), type,
                                  quantityDelta,        std::move(note),        std::nullopt};
    // catch (...) swallows every exception, so a failed log entry never reaches the caller's
    // co_await.
    try {
        co_await shop.inventoryLog().add(entry.toDoc());
    } catch (...) {
    }
}

// Called only after the purchase's own write has succeeded.
QCoro::Task<void> logExpense(Shop shop, QString note, double amount)
{
    Expense expense;
    expense.amount = amount;
    // Stock purchases are booked under the inventory category.
    expense.category = ExpenseCategory::inventory;
    expense.note = std::move(note);
    try {
        co_await shop.expenses().add(expense.toDoc());
    } catch (...) {
    }
}

QString purchaseNote(const char *prefix, const QString &name, qint64 quantity)
{
    // For a product named Rice and 5 units, the note is the prefix followed by "Rice x5".
    return QString::fromUtf8(prefix) + name + QStringLiteral(" x") + QString::number(quantity);
}

void requireValidSale(const Invoice &invoice)
{
    // Only numbers are checked; names, phone and payment method are stored as given.
    requireFinite(invoice.total, "the total");
    requireFinite(invoice.paidAmount, "the paid amount");
    for (const InvoiceItem &item : std::as_const(invoice.items)) {
        requireFinite(item.price, "a line's price");
        requireFinite(item.cost, "a line's cost");
        requireQuantity(item.qty, "a line's quantity");
    }
}

// The invoice and the stock it takes, without the customer.
docdb::WriteBatch saleBatch(const Shop &shop, const docdb::DocumentReference &invoiceRef,
                            const Invoice &invoice)
{
    docdb::WriteBatch batch = shop.db.batch();
    // Created, not set: a sale sent again after its answer was lost is known by its invoice.
    batch.create(invoiceRef, invoice.toDoc());
    // Stock is not checked: it may go below 0. Two lines of one product make two decrements.
    for (const InvoiceItem &item : std::as_const(invoice.items))
        batch.update(shop.products().document(item.productId),
                     {{QStringLiteral("quantity"), Value::increment(-item.qty)}});
    return batch;
}

// Only the balance and the count change, so the customer's name, phone and first date stay.
docdb::Map balanceRaise(double debt)
{
    // These are increments, not set values, so two sales committed at once both add to the balance
    // instead of one overwriting the other.
    return {{QStringLiteral("debt"), Value::increment(debt)},
            {QStringLiteral("ordersCount"), Value::increment(qint64(1))}};
}

QCoro::Task<void> checkoutSale(Shop shop, Invoice invoice)
{
    // Runs before any read or write, so an invalid sale writes nothing.
    requireValidSale(invoice);
    const docdb::DocumentReference invoiceRef = shop.invoices().document();
    docdb::WriteBatch batch = saleBatch(shop, invoiceRef, invoice);
    // A total of 500 with 300 paid leaves a debt of 200. Paying 600 gives -100, which takes the
    // first branch and touches no customer.
    const double debt = invoice.total - invoice.paidAmount;
    const QString name = invoice.customerName.value_or(QString());
    const QString phone = invoice.customerPhone.value_or(QString());
    // With no debt, or no name to store it under, only the invoice and the stock change are
    // written.
    if (debt <= 0 || name.isEmpty()) {
        co_await batch.commit();
        co_return;
    }
    // With no phone there is nothing to match an existing customer on, so each such sale creates a
    // new customer document, even for a name already stored.
    if (phone.isEmpty()) {
        // The new customer starts with this sale's debt and one order.
        batch.create(shop.customers().document(), Customer{{}, name, phone, debt, 1}.toDoc());
        co_await batch.commit();
        co_return;
    }
    // Read before the commit; a failure here fails the sale with nothing written.
    const docdb::QuerySnapshot found =
        co_await shop.customers().where(QStringLiteral("phone"), phone).limit(1).get();
    // Because of limit(1), where several customers share the phone only the first one returned
    // gets the debt.
    if (!found.isEmpty()) {
        // An existing customer only gets balanceRaise, so its stored name stays even if this sale
        // typed another one.
        batch.update(shop.customers().document(found.documents.first().id()), balanceRaise(debt));
        co_await batch.commit();
        co_return;
    }
    // Another first sale to this phone may land before this one (another till, or this one's
    // queue sent later): then this one only adds to that customer's balance.
    batch.createOrUpdate(shop.customers().document(customerIdForPhone(phone)),
                         Customer{{}, name, phone, debt, 1}.toDoc(), balanceRaise(debt));
    co_await batch.commit();
}

QCoro::Task<QString> addNewProduct(Shop shop, Product product)
{
    requireValidProduct(product);
    // The product is written first; if that fails, neither the log entry nor the expense is
    // attempted.
    const docdb::DocumentReference ref = co_await shop.products().add(product.toDoc());
    // The starting quantity is logged as the change.
    co_await logInventory(shop, ref.id(), product.name, InventoryLogType::added, product.quantity);
    // Only a positive quantity at a positive cost counts as a purchase: 10 units at 2.5 book an
    // expense of 25.
    if (product.quantity > 0 && product.cost > 0)
        co_await logExpense(shop, purchaseNote("شراء بضاعة: ", product.name, product.quantity),
                            double(product.quantity) * product.cost);
    co_return ref.id();
}

QCoro::Task<void> updateExistingProduct(Shop shop, Product product, qint64 previousQuantity)
{
    requireValidProduct(product);
    // Built outside the co_await: g++ 12 rejects initializer lists in a coroutine's awaits.
    docdb::Map fields = product.toDoc();
    // Dropped so the update keeps the product's stored first date.
    fields.remove(QStringLiteral("createdAt"));
    // The quantity field is set to the new value, not incremented.
    co_await shop.products().document(product.id).update(std::move(fields));
    // The stored quantity is whatever sales made of it; a difference beyond 64 bits is not logged.
    qint64 difference = 0;
    // For example, 10 before and 7 after gives -3. An equal quantity or an overflowing difference
    // logs no change.
    const bool overflows = __builtin_sub_overflow(product.quantity, previousQuantity, &difference);
    const std::optional<qint64> delta =
        difference == 0 || overflows ? std::nullopt : std::optional<qint64>(difference);
    co_await logInventory(shop, product.id, product.name, InventoryLogType::edited, delta,
                          QStringLiteral("تعديل بيانات المنتج"));
}

QCoro::Task<void> restock(Shop shop, QString productId, QString productName, qint64 added,
                          double cost, double price)
{
    // All checks run before the update, so a refused value changes nothing.
    requireQuantity(added, "the quantity added");
    requireFinite(cost, "the cost");
    requireFinite(price, "the price");
    docdb::Map fields;
    // Quantity is added to the stored value, whatever sales have made of it, while price and cost
    // are replaced.
    fields.insert(QStringLiteral("quantity"), Value::increment(added));
    fields.insert(QStringLiteral("price"), price);
    fields.insert(QStringLiteral("cost"), cost);
    co_await shop.products().document(productId).update(std::move(fields));
    co_await logInventory(shop, productId, productName, InventoryLogType::restocked, added);
    // 12 units added at a cost of 4 book an expense of 48; a zero quantity or a zero cost books
    // none.
    if (added > 0 && cost > 0)
        co_await logExpense(shop, purchaseNote("تزويد مخزون: ", productName, added),
                            double(added) * cost);
}

QCoro::Task<void> removeProduct(Shop shop, QString productId, QString productName)
{
    // The product is deleted first; its log entry carries no quantity change.
    co_await shop.products().document(productId).remove();
    co_await logInventory(shop, productId, productName, InventoryLogType::deleted);
}

QCoro::Task<void> payDebt(Shop shop, Customer customer, double amount)
{
    requireFinite(amount, "the amount");
    // The debt decrement and the payment record share one batch, so both are written or neither
    // is.
    docdb::WriteBatch batch = shop.db.batch();
    batch.update(shop.customers().document(customer.id),
                 {{QStringLiteral("debt"), Value::increment(-amount)}});
    // Stores the customer's name as it is at payment time, alongside the id.
    const DebtPayment payment{customer.id, customer.name, amount, std::nullopt};
    batch.create(shop.payments().document(), payment.toDoc());
    co_await batch.commit();
}

QCoro::Task<QString> addNewExpense(Shop shop, Expense expense)
{
    requireFinite(expense.amount, "the amount");
    // Returns the id the database gave the new expense.
    const docdb::DocumentReference ref = co_await shop.expenses().add(expense.toDoc());
    co_return ref.id();
}

QCoro::Task<void> removeExpense(Shop shop, QString expenseId)
{
    co_await shop.expenses().document(expenseId).remove();
}

QCoro::Task<void> recordBackup(Shop shop)
{
    BackupRecord record;
    // The three counts are read one after another, so they may come from slightly different
    // moments. A failed count writes no backup record.
    record.productsCount = co_await shop.products().count();
    record.customersCount = co_await shop.customers().count();
    record.invoicesCount = co_await shop.invoices().count();
    co_await shop.backups().add(record.toDoc());
}

} // namespace

StoreDataService::StoreDataService(QString storeId) : m_storeId(std::move(storeId)) {}

// Shop::of runs now, so a missing default app throws from this call. Screens asking for the same
// collection and direction share one decoded list.
Subscription StoreDataService::watchProducts(RecordListHandler<Product> onList,
                                             ListErrorHandler onError) const
{
    return SharedRecordWatch<Product>::watch(Shop::of(m_storeId).products(),
                                             docdb::Direction::Descending, std::move(onList),
                                             std::move(onError));
}

Subscription StoreDataService::watchInvoices(RecordListHandler<Invoice> onList,
                                             ListErrorHandler onError) const
{
    return SharedRecordWatch<Invoice>::watch(Shop::of(m_storeId).invoices(),
                                             docdb::Direction::Descending, std::move(onList),
                                             std::move(onError));
}

Subscription StoreDataService::watchCustomers(RecordListHandler<Customer> onList,
                                              ListErrorHandler onError) const
{
    return SharedRecordWatch<Customer>::watch(Shop::of(m_storeId).customers(),
                                              docdb::Direction::Descending, std::move(onList),
                                              std::move(onError));
}

Subscription StoreDataService::watchPayments(RecordListHandler<DebtPayment> onList,
                                             ListErrorHandler onError) const
{
    return SharedRecordWatch<DebtPayment>::watch(Shop::of(m_storeId).payments(),
                                                 docdb::Direction::Descending, std::move(onList),
                                                 std::move(onError));
}

Subscription StoreDataService::watchExpenses(RecordListHandler<Expense> onList,
                                             ListErrorHandler onError) const
{
    return SharedRecordWatch<Expense>::watch(Shop::of(m_storeId).expenses(),
                                             docdb::Direction::Descending, std::move(onList),
                                             std::move(onError));
}

Subscription StoreDataService::watchInventoryLog(RecordListHandler<InventoryLogEntry> onList,
                                                 ListErrorHandler onError) const
{
    return SharedRecordWatch<InventoryLogEntry>::watch(Shop::of(m_storeId).inventoryLog(),
                                                       docdb::Direction::Descending,
                                                       std::move(onList), std::move(onError));
}

Subscription StoreDataService::watchBackups(RecordListHandler<BackupRecord> onList,
                                            ListErrorHandler onError) const
{
    return SharedRecordWatch<BackupRecord>::watch(Shop::of(m_storeId).backups(),
                                                  docdb::Direction::Descending, std::move(onList),
                                                  std::move(onError));
}

// Empty name and phone are stored as engaged optionals; checkoutSale treats an empty string like
// none.
QCoro::Task<void> StoreDataService::checkout(QList<InvoiceItem> items, double total,
                                             double paidAmount, PaymentMethod paymentMethod,
                                             QString customerName, QString customerPhone,
                                             QString soldByName) const
{
    Invoice invoice;
    invoice.items = std::move(items);
    invoice.total = total;
    // The amounts are not checked here; checkoutSale validates them inside the task.
    invoice.paidAmount = paidAmount;
    invoice.paymentMethod = paymentMethod;
    invoice.customerName = std::move(customerName);
    invoice.customerPhone = std::move(customerPhone);
    invoice.soldByName = std::move(soldByName);
    return checkoutSale(Shop::of(m_storeId), std::move(invoice));
}

QCoro::Task<QString> StoreDataService::addProduct(QString name, QString category, double price,
                                                  double cost, qint64 quantity,
                                                  qint64 reorderLevel) const
{
    // The id is left empty; the database assigns one on add, and addNewProduct returns it.
    const Product product{{},   std::move(name), std::move(category), price,
                          cost, quantity,        reorderLevel,        std::nullopt};
    return addNewProduct(Shop::of(m_storeId), product);
}

QCoro::Task<void> StoreDataService::updateProduct(QString productId, QString name, QString category,
                                                  double price, double cost,
                                                  qint64 previousQuantity, qint64 newQuantity,
                                                  qint64 reorderLevel) const
{
    // previousQuantity only feeds the inventory log's change; the stored quantity becomes
    // newQuantity.
    const Product product{std::move(productId), std::move(name), std::move(category), price, cost,
                          newQuantity,          reorderLevel,    std::nullopt};
    return updateExistingProduct(Shop::of(m_storeId), product, previousQuantity);
}

QCoro::Task<void> StoreDataService::restockProduct(QString productId, QString productName,
                                                   qint64 quantityAdded, double cost,
                                                   double price) const
{
    return restock(Shop::of(m_storeId), std::move(productId), std::move(productName), quantityAdded,
                   cost, price);
}

QCoro::Task<void> StoreDataService::deleteProduct(QString productId, QString productName) const
{
    return removeProduct(Shop::of(m_storeId), std::move(productId), std::move(productName));
}

QCoro::Task<void> StoreDataService::recordPayment(Customer customer, double amount) const
{
    // The customer is copied into the task; only its id and name are used.
    return payDebt(Shop::of(m_storeId), std::move(customer), amount);
}

QCoro::Task<QString> StoreDataService::addExpense(ExpenseCategory category,
                                                  std::optional<QString> note, double amount) const
{
    // Unlike logExpense, this takes the category from the caller.
    Expense expense;
    expense.amount = amount;
    expense.category = category;
    expense.note = std::move(note);
    return addNewExpense(Shop::of(m_storeId), std::move(expense));
}

QCoro::Task<void> StoreDataService::deleteExpense(QString expenseId) const
{
    return removeExpense(Shop::of(m_storeId), std::move(expenseId));
}

QCoro::Task<void> StoreDataService::runBackup() const
{
    // Writes one record of the current counts; no other data is read or copied here.
    return recordBackup(Shop::of(m_storeId));
}

} // namespace zelvanor
