/*
 * Exercises StoreDataService's checkout and debt payments for shop1 against the ShopBackendTest
 * backend, reading results back through its put, get and all helpers. SetUp seeds p1 with 10 in
 * stock, p2 with 5, and customer c1 with phone "0770 123", debt 20 and 2 orders, and every test
 * measures its writes against these numbers. The cases settle when a sale touches a customer: only
 * a credit sale with a name does, and it matches on the exact phone string. A sale that fails
 * writes nothing at all. Payments lower the stored debt, not the one passed in.
 */
#include "app/services/store_data_service.h"
#include "tests/app/services/shop_backend.h"

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;

namespace {

const QString kShop = QStringLiteral("stores/shop1");

class StoreCheckoutTest : public zelvanor::testing::ShopBackendTest
{
protected:
    StoreDataService service{QStringLiteral("shop1")};

    void SetUp() override
    {
        zelvanor::testing::ShopBackendTest::SetUp();
        put(kShop + "/products/p1", Product{{}, "شاي", "مواد", 1500, 1000, 10, 3, {}}.toDoc());
        put(kShop + "/products/p2", Product{{}, "سكر", "مواد", 2000, 1500, 5, 3, {}}.toDoc());
        put(kShop + "/customers/c1", Customer{{}, "حسن القديم", "0770 123", 20, 2}.toDoc());
    }

    qint64 quantityOf(const QString &productId)
    {
        return Product::fromDoc(get(kShop + "/products/" + productId)).quantity;
    }
    QList<docdb::DocumentSnapshot> customers() { return all(kShop + "/customers"); }
    QList<docdb::DocumentSnapshot> invoices() { return all(kShop + "/invoices"); }

    // Sells two units of p1 whatever total and paid are, so each call takes p1 down by 2 while
    // total minus paid decides the credit; the seller stays fixed.
    void sell(double total, double paid, const QString &name, const QString &phone)
    {
        run(service.checkout({InvoiceItem{"p1", "شاي", 1500, 1000, 2}}, total, paid,
                             PaymentMethod::cash, name, phone, "سارة"));
    }
};

} // namespace

TEST_F(StoreCheckoutTest, AFullyPaidSaleWritesTheInvoiceAndStockAndTouchesNoCustomer)
{
    const QList<InvoiceItem> lines = {InvoiceItem{"p1", "شاي", 1500, 1000, 2},
                                      InvoiceItem{"p2", "سكر", 2000, 1500, 1},
                                      InvoiceItem{"p1", "شاي", 1500, 1000, 1}};
    // Fully paid, 6500 of 6500, on c1's own phone: a phone match alone must not touch the
    // customer, as the checks on c1 below show.
    run(service.checkout(lines, 6500, 6500, PaymentMethod::zainCash, "حسن", "0770 123", "سارة"));

    EXPECT_EQ(quantityOf("p1"), 7); // two lines of one product, two decrements
    EXPECT_EQ(quantityOf("p2"), 4);
    const auto stored = invoices();
    ASSERT_EQ(stored.size(), 1);
    const Map &data = stored[0].data;
    // The invoice holds exactly these eight fields, so no owed amount and no customer id are
    // stored on it.
    EXPECT_EQ(data.keys(), (QStringList{"createdAt", "customerName", "customerPhone", "items",
                                        "paidAmount", "paymentMethod", "soldByName", "total"}));
    EXPECT_TRUE(data["createdAt"].isTimestamp());
    EXPECT_EQ(data["paymentMethod"].stringValue(), "zainCash");
    EXPECT_EQ(data["soldByName"].stringValue(), "سارة");
    const Invoice invoice = Invoice::fromDoc(stored[0]);
    ASSERT_EQ(invoice.items.size(), 3);
    EXPECT_EQ(invoice.items[1].productId, "p2");
    EXPECT_EQ(invoice.items[2].qty, 1);
    EXPECT_EQ(invoice.total, 6500);
    EXPECT_EQ(invoice.paidAmount, 6500);
    EXPECT_EQ(invoice.customerName, "حسن");
    EXPECT_EQ(invoice.customerPhone, "0770 123");

    // Still one customer with debt 20 and 2 orders: the paid sale neither created nor changed one.
    const auto people = customers();
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(Customer::fromDoc(people[0]).debt, 20);
    EXPECT_EQ(Customer::fromDoc(people[0]).ordersCount, 2);
}

TEST_F(StoreCheckoutTest, ACreditSaleOnAKnownPhoneRaisesThatCustomersDebtAndOrders)
{
    // A credit of 100 - 30 = 70 on c1's exact phone gives debt 20 + 70 = 90 and orders 2 + 1 = 3,
    // and p1 drops to 10 - 2 = 8.
    sell(100, 30, "اسم آخر", "0770 123");
    const auto people = customers();
    ASSERT_EQ(people.size(), 1);
    const Customer c = Customer::fromDoc(people[0]);
    EXPECT_EQ(c.id, "c1");
    EXPECT_DOUBLE_EQ(c.debt, 90);
    EXPECT_EQ(c.ordersCount, 3);
    EXPECT_EQ(c.name, "حسن القديم"); // the stored name stays
    EXPECT_EQ(invoices().size(), 1);
    EXPECT_EQ(quantityOf("p1"), 8);
}

TEST_F(StoreCheckoutTest, ACreditSaleWithoutAMatchingPhoneCreatesTheCustomer)
{
    const struct
    {
        const char *phone;
        const char *why;
    } cases[] = {
        {"0780 999", "a phone nobody has"},
        {"0770123", "the same digits without the stored spaces"},
        {"0770  123", "different spacing"},
        {"", "no phone: always a new customer"},
    };
    // Counts c1 plus one new customer per case, because phones are compared as exact strings and
    // spaces are not normalised.
    qsizetype expected = 1;
    for (const auto &c : cases) {
        sell(100, 30, "زبون جديد", c.phone);
        ++expected;
        const auto people = customers();
        ASSERT_EQ(people.size(), expected) << c.why;
        bool found = false;
        for (const auto &doc : people) {
            const Customer customer = Customer::fromDoc(doc);
            if (customer.id == "c1") {
                EXPECT_EQ(customer.debt, 20) << c.why;
                EXPECT_EQ(customer.ordersCount, 2) << c.why;
            } else if (customer.phone == c.phone) {
                found = true;
                // Each new customer starts with the 100 - 30 = 70 owed and one order; debt is
                // stored as a double and createdAt as a timestamp.
                EXPECT_EQ(customer.name, "زبون جديد");
                EXPECT_DOUBLE_EQ(customer.debt, 70);
                EXPECT_EQ(customer.ordersCount, 1);
                EXPECT_TRUE(doc.data["createdAt"].isTimestamp());
                EXPECT_TRUE(doc.data["debt"].isDouble());
            }
        }
        EXPECT_TRUE(found) << c.why;
    }
    // A second credit sale without a phone creates yet another customer.
    sell(100, 50, "زبون جديد", "");
    EXPECT_EQ(customers().size(), expected + 1);
}

TEST_F(StoreCheckoutTest, ACreditSaleWithoutANameRecordsNoCustomerBalance)
{
    // Without a name, neither sale records a balance, not even the one on c1's phone; the owed
    // amounts exist only on the invoices, 70 + 100 = 170.
    sell(100, 30, "", "0770 123");
    sell(100, 0, "", "");
    EXPECT_EQ(customers().size(), 1);
    EXPECT_EQ(Customer::fromDoc(customers()[0]).debt, 20);
    ASSERT_EQ(invoices().size(), 2);
    double owed = 0;
    for (const auto &doc : invoices())
        owed += Invoice::fromDoc(doc).debtAmount();
    EXPECT_DOUBLE_EQ(owed, 170);
}

TEST_F(StoreCheckoutTest, SellingMoreThanTheStockLeavesItNegative)
{
    // Eight units against a stock of 5: no stock check refuses the sale, and the decrement leaves
    // 5 - 8 = -3.
    run(service.checkout({InvoiceItem{"p2", "سكر", 2000, 1500, 8}}, 16000, 16000,
                         PaymentMethod::cash, "", "", "سارة"));
    EXPECT_EQ(quantityOf("p2"), -3);
}

TEST_F(StoreCheckoutTest, ASaleWithADeletedProductFailsWithNothingWritten)
{
    // The "gone" line names no stored product, so its decrement fails and takes the whole sale
    // down with it.
    const QList<InvoiceItem> lines = {InvoiceItem{"p1", "شاي", 1500, 1000, 1},
                                      InvoiceItem{"gone", "محذوف", 500, 100, 1}};
    // A credit sale on a new phone: would write the invoice, a decrement and a customer.
    EXPECT_THROW(
        run(service.checkout(lines, 2000, 500, PaymentMethod::cash, "زبون", "0790", "سارة")),
        docdb::DbError);
    // No trace of the sale remains: no invoice, no new customer for "0790", p1 still at 10, and
    // the failed decrement did not create "gone".
    EXPECT_TRUE(invoices().isEmpty());
    EXPECT_EQ(customers().size(), 1);
    EXPECT_EQ(quantityOf("p1"), 10);
    EXPECT_FALSE(get(kShop + "/products/gone").exists);

    // And on a known customer his balance stays as it was.
    EXPECT_THROW(
        run(service.checkout(lines, 2000, 500, PaymentMethod::cash, "حسن", "0770 123", "سارة")),
        docdb::DbError);
    // c1 keeps debt 20, although this sale would have added 2000 - 500 = 1500.
    EXPECT_EQ(Customer::fromDoc(get(kShop + "/customers/c1")).debt, 20);
    EXPECT_TRUE(invoices().isEmpty());
}

TEST_F(StoreCheckoutTest, APaymentLowersTheStoredDebtAndRecordsThePayment)
{
    // The passed balance is not used: the stored one (20) is lowered on the server.
    run(service.recordPayment(Customer{"c1", "حسن القديم", "0770 123", 30, 2}, 50));
    // 20 - 50 = -30, and a payment leaves the orders count at 2.
    EXPECT_DOUBLE_EQ(Customer::fromDoc(get(kShop + "/customers/c1")).debt, -30);
    EXPECT_EQ(Customer::fromDoc(get(kShop + "/customers/c1")).ordersCount, 2);
    const auto payments = all(kShop + "/payments");
    ASSERT_EQ(payments.size(), 1);
    // The payment record holds exactly these four fields.
    EXPECT_EQ(payments[0].data.keys(),
              (QStringList{"amount", "createdAt", "customerId", "customerName"}));
    const DebtPayment p = DebtPayment::fromDoc(payments[0]);
    EXPECT_EQ(p.customerId, "c1");
    EXPECT_EQ(p.customerName, "حسن القديم");
    EXPECT_EQ(p.amount, 50);
    EXPECT_TRUE(p.createdAt.has_value());
}

TEST_F(StoreCheckoutTest, APaymentOf50AgainstADebtOf30LeavesMinus20)
{
    put(kShop + "/customers/c2", Customer{{}, "منى", "0750", 30, 1}.toDoc());
    run(service.recordPayment(Customer::fromDoc(get(kShop + "/customers/c2")), 50));
    // 30 - 50 = -20: a payment larger than the debt is not capped and leaves a negative balance.
    EXPECT_DOUBLE_EQ(Customer::fromDoc(get(kShop + "/customers/c2")).debt, -20);
}

TEST_F(StoreCheckoutTest, APaymentOfAMissingCustomerWritesNothing)
{
    // The unknown id fails the debt update, so neither the payment record nor a customer document
    // is created.
    EXPECT_THROW(run(service.recordPayment(Customer{"nobody", "x", "", 10, 1}, 10)),
                 docdb::DbError);
    EXPECT_TRUE(all(kShop + "/payments").isEmpty());
    EXPECT_FALSE(get(kShop + "/customers/nobody").exists);
}
