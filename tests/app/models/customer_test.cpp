/*
 * Tests the Customer and DebtPayment records: defaults for null or absent keys, truncated counts,
 * values of the wrong kind and missing documents failing the read, and the written keys with their
 * value kinds and a server-time createdAt.
 */
#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/record_fields.h"
#include "tests/app/models/shop_document.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;
using zelvanor::testing::missingDocument;
using zelvanor::testing::shopDocument;

TEST(CustomerRecord, ReadsDefaultsValuesAndTruncatedCounts)
{
    // Explicit nulls read like absent keys: empty texts and zero numbers.
    const Customer empty = Customer::fromDoc(
        shopDocument("stores/s1/customers/c1",
                     {{"name", Value()}, {"debt", Value()}, {"ordersCount", Value()}}));
    EXPECT_EQ(empty.id, "c1");
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.phone, "");
    EXPECT_EQ(empty.debt, 0);
    EXPECT_EQ(empty.ordersCount, 0);
    // A zero debt is not a debtor. Together with -20 below (not a debtor) and 0.5 (a debtor), this
    // means a positive debt, however small, makes a debtor.
    EXPECT_FALSE(empty.isDebtor());

    const Customer c =
        Customer::fromDoc(shopDocument("stores/s1/customers/c2", {{"name", "حسن"},
                                                                  {"phone", "0770 111 2222"},
                                                                  {"debt", qint64(-20)},
                                                                  {"ordersCount", 2.7}}));
    // ordersCount 2.7 is truncated to 2.
    EXPECT_EQ(c.name, "حسن");
    EXPECT_EQ(c.phone, "0770 111 2222");
    EXPECT_EQ(c.debt, -20);
    EXPECT_EQ(c.ordersCount, 2);
    EXPECT_FALSE(c.isDebtor());
    EXPECT_TRUE(
        Customer::fromDoc(shopDocument("stores/s1/customers/c3", {{"debt", 0.5}})).isDebtor());
}

TEST(CustomerRecord, FailsOnValuesOfTheWrongKind)
{
    for (const Map &data : {Map{{"debt", "70"}}, Map{{"phone", qint64(770)}},
                            Map{{"ordersCount", "1"}}, Map{{"name", true}}})
        EXPECT_THROW(Customer::fromDoc(shopDocument("stores/s1/customers/c1", data)),
                     fields::RecordReadError);
    EXPECT_THROW(Customer::fromDoc(missingDocument("stores/s1/customers/c1")),
                 fields::RecordReadError);
}

TEST(CustomerRecord, WritesEveryKey)
{
    // Aggregate order: id, name, phone, debt, ordersCount.
    const Map doc = Customer{"c1", "حسن", "0770", 70, 1}.toDoc();
    EXPECT_EQ(doc.keys(), (QStringList{"createdAt", "debt", "name", "ordersCount", "phone"}));
    EXPECT_EQ(doc["name"].stringValue(), "حسن");
    EXPECT_EQ(doc["phone"].stringValue(), "0770");
    // debt is written as a double even when given a whole number, while ordersCount is written as
    // an integer.
    EXPECT_TRUE(doc["debt"].isDouble());
    EXPECT_EQ(doc["debt"].doubleValue(), 70);
    EXPECT_TRUE(doc["ordersCount"].isInteger());
    EXPECT_EQ(doc["ordersCount"].integerValue(), 1);
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);
}

TEST(DebtPaymentRecord, ReadsAndWritesItsThreeKeys)
{
    const DebtPayment empty = DebtPayment::fromDoc(shopDocument("stores/s1/payments/x", {}));
    EXPECT_EQ(empty.customerId, "");
    EXPECT_EQ(empty.customerName, "");
    EXPECT_EQ(empty.amount, 0);
    EXPECT_FALSE(empty.createdAt);

    // The comparison is in milliseconds, so only the 500 ms part of the nanoseconds is checked.
    const docdb::Timestamp at{1'790'000'000, 500'000'000};
    const DebtPayment p =
        DebtPayment::fromDoc(shopDocument("stores/s1/payments/x", {{"customerId", "c1"},
                                                                   {"customerName", "حسن"},
                                                                   {"amount", qint64(50)},
                                                                   {"createdAt", at}}));
    EXPECT_EQ(p.customerId, "c1");
    EXPECT_EQ(p.customerName, "حسن");
    EXPECT_EQ(p.amount, 50);
    ASSERT_TRUE(p.createdAt);
    EXPECT_EQ(p.createdAt->toMSecsSinceEpoch(), at.toMSecsSinceEpoch());

    EXPECT_THROW(DebtPayment::fromDoc(shopDocument("stores/s1/payments/x", {{"amount", "50"}})),
                 fields::RecordReadError);

    const Map doc = p.toDoc();
    EXPECT_EQ(doc.keys(), (QStringList{"amount", "createdAt", "customerId", "customerName"}));
    // amount was read from an integer but is written as a double.
    EXPECT_TRUE(doc["amount"].isDouble());
    EXPECT_EQ(doc["amount"].doubleValue(), 50);
    EXPECT_EQ(doc["customerId"].stringValue(), "c1");
    EXPECT_EQ(doc["customerName"].stringValue(), "حسن");
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);
}
