/*
 * Tests how an invoice is read from and written to a stored document, and the money figures
 * derived from it. Every read goes through invoiceOf at one fixed path. The shared kLines fix the
 * line profit at 1200, so the cases vary only total and paidAmount. Debt, the credit flag and
 * realised profit come from total, paidAmount and the lines together, and a written map is read
 * back to check the round trip.
 */
#include "app/models/invoice.h"
#include "app/models/record_fields.h"
#include "tests/app/models/shop_document.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::docdb::Array;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;
using zelvanor::testing::missingDocument;
using zelvanor::testing::shopDocument;

namespace {

const QString kPath = QStringLiteral("stores/s1/invoices/i1");

Map line(const char *productId, double price, double cost, qint64 qty)
{
    return {{"productId", productId},
            {"name", productId},
            {"price", price},
            {"cost", cost},
            {"qty", qty}};
}

// Lines with a profit of (1500 - 1000) x 2 + (300 - 100) x 1 = 1200.
const Array kLines = {line("p1", 1500, 1000, 2), line("p2", 300, 100, 1)};

// Only the field data changes between reads; the document path is always kPath.
Invoice invoiceOf(Map data)
{
    return Invoice::fromDoc(shopDocument(kPath, std::move(data)));
}

} // namespace

TEST(InvoiceRecord, ReadsDefaultsForMissingAndNullKeys)
{
    // Explicit nulls for every top-level key must read exactly like absent keys, so both maps run
    // through the same checks.
    const Map nulls = {{"items", Value()},        {"total", Value()},
                       {"paidAmount", Value()},   {"paymentMethod", Value()},
                       {"customerName", Value()}, {"customerPhone", Value()},
                       {"soldByName", Value()},   {"createdAt", Value()}};
    for (const Map &data : {Map{}, nulls}) {
        const Invoice inv = invoiceOf(data);
        EXPECT_TRUE(inv.items.isEmpty());
        EXPECT_EQ(inv.total, 0);
        EXPECT_EQ(inv.paidAmount, 0);
        EXPECT_EQ(inv.paymentMethod, PaymentMethod::cash);
        EXPECT_FALSE(inv.customerName || inv.customerPhone || inv.soldByName || inv.createdAt);
        // With no lines there is no profit, so both figures are 0 whatever total and paidAmount
        // hold.
        EXPECT_EQ(inv.profit(), 0);
        EXPECT_EQ(inv.realizedProfit(), 0);
    }
}

TEST(InvoiceRecord, AnUnstoredPaidAmountMeansPaidInFull)
{
    // paidAmount is missing here and null in the copy, and either way it reads as the total of
    // 100, so nothing is owed and the whole 1200 is realised.
    const Map absent = {{"total", 100.0}, {"items", kLines}};
    Map null = absent;
    null.insert("paidAmount", Value());
    for (const Map &data : {absent, null}) {
        const Invoice inv = invoiceOf(data);
        EXPECT_EQ(inv.paidAmount, 100);
        EXPECT_EQ(inv.debtAmount(), 0);
        EXPECT_FALSE(inv.isCredit());
        EXPECT_DOUBLE_EQ(inv.realizedProfit(), 1200);
    }
}

TEST(InvoiceRecord, DerivesDebtAndProfitFromTotalAndPaidAmount)
{
    // Debt is total minus paid, floored at 0: 100 - 40 = 60, 100 - 130 gives 0, -10 - 5 gives 0,
    // and 100 - (-20) = 120. In every row isCredit is true exactly when the debt is above 0.
    const struct
    {
        double total;
        double paid;
        double debt;
        bool credit;
        double realized;
    } cases[] = {
        {100, 100, 0, false, 1200}, // paid in full
        {100, 130, 0, false, 1200}, // overpaid: owes nothing, realises no more than the profit
        {100, 40, 60, true, 480},   // 0.4 x profit
        {100, 50, 50, true, 600},   // half
        {100, 0, 100, true, 0},     // unpaid credit sale
        {0, 0, 0, false, 0},        // total 0 realises nothing whatever the lines
        {-10, 5, 0, false, 0},      {100, -20, 120, true, 0}, // a negative payment is limited to 0
    };
    // Realised profit scales the lines' 1200 by paid over total, limited to 0..1: 40/100 gives
    // 480, 130/100 is capped at 1200, -20/100 gives 0, and a total of 0 or below realises nothing.
    for (const auto &c : cases) {
        const Invoice inv =
            invoiceOf({{"items", kLines}, {"total", c.total}, {"paidAmount", c.paid}});
        // profit() depends only on the lines, so it stays 1200 whatever total and paidAmount are.
        EXPECT_DOUBLE_EQ(inv.profit(), 1200);
        EXPECT_DOUBLE_EQ(inv.debtAmount(), c.debt) << c.total << " / " << c.paid;
        EXPECT_EQ(inv.isCredit(), c.credit) << c.total << " / " << c.paid;
        EXPECT_DOUBLE_EQ(inv.realizedProfit(), c.realized) << c.total << " / " << c.paid;
    }
}

TEST(InvoiceRecord, ProfitCanBeNegativeAndSumsEveryLine)
{
    // (900 - 1000) x 3 + (1200 - 1000) x 1 = -300 + 200 = -100, and two lines with the same
    // product id are both counted. With no paidAmount the invoice counts as paid in full, so the
    // realised figure is the whole loss.
    const Invoice inv = invoiceOf(
        {{"items", Array{line("p1", 900, 1000, 3), line("p1", 1200, 1000, 1)}}, {"total", 3900.0}});
    EXPECT_DOUBLE_EQ(inv.profit(), -100);
    EXPECT_DOUBLE_EQ(inv.realizedProfit(), -100);
}

TEST(InvoiceRecord, ReadsItsLinesAndTexts)
{
    // Integers in the money fields read as doubles and a qty of 2.9 reads as 2. The empty second
    // map reads as a line of defaults, not as an error.
    const Invoice inv = invoiceOf({{"items", Array{Map{{"productId", "p9"},
                                                       {"name", "قهوة"},
                                                       {"price", qint64(2500)},
                                                       {"cost", 1750.25},
                                                       {"qty", 2.9}},
                                                   Map{}}},
                                   {"total", qint64(5000)},
                                   {"paidAmount", qint64(2000)},
                                   {"paymentMethod", "zainCash"},
                                   {"customerName", "أحمد"},
                                   {"customerPhone", "0770 123"},
                                   {"soldByName", "سارة"}});
    ASSERT_EQ(inv.items.size(), 2);
    EXPECT_EQ(inv.items[0].productId, "p9");
    EXPECT_EQ(inv.items[0].name, "قهوة");
    EXPECT_DOUBLE_EQ(inv.items[0].price, 2500);
    EXPECT_DOUBLE_EQ(inv.items[0].cost, 1750.25);
    EXPECT_EQ(inv.items[0].qty, 2); // truncated
    EXPECT_EQ(inv.items[1].productId, "");
    EXPECT_EQ(inv.items[1].qty, 0);
    EXPECT_EQ(inv.total, 5000);
    EXPECT_EQ(inv.paidAmount, 2000);
    EXPECT_EQ(inv.paymentMethod, PaymentMethod::zainCash);
    EXPECT_EQ(inv.customerName, "أحمد");
    EXPECT_EQ(inv.customerPhone, "0770 123");
    EXPECT_EQ(inv.soldByName, "سارة");
}

TEST(InvoiceRecord, FailsOnValuesOfTheWrongKind)
{
    // Each map breaks one rule: a text where a number belongs, a number or bool where a text
    // belongs, items that are not a list, or a line that is not a map or has a key of the wrong
    // kind. firstKey names the failing case in the output.
    const Map cases[] = {
        {{"total", "100"}},
        {{"paidAmount", "100"}},
        {{"customerName", qint64(1)}},
        {{"customerPhone", 770.0}},
        {{"soldByName", false}},
        {{"items", Map{}}},                    // not a list
        {{"items", Array{Value("p1")}}},       // a line that is not a map
        {{"items", Array{Map{{"qty", "2"}}}}}, // a line key of the wrong kind
        {{"items", Array{Map{{"productId", qint64(3)}}}}},
    };
    for (const Map &data : cases)
        EXPECT_THROW(invoiceOf(data), fields::RecordReadError) << data.firstKey().toStdString();
    // A document that does not exist fails the read instead of giving an invoice of defaults.
    EXPECT_THROW(Invoice::fromDoc(missingDocument(kPath)), fields::RecordReadError);
}

TEST(PaymentMethodNames, MatchTheStoredTextExactlyElseCash)
{
    const struct
    {
        Value stored;
        PaymentMethod method;
    } cases[] = {
        {"cash", PaymentMethod::cash},
        {"masterCard", PaymentMethod::masterCard},
        {"zainCash", PaymentMethod::zainCash},
        {"mastercard", PaymentMethod::cash},
        {"ZainCash", PaymentMethod::cash},
        {"visa", PaymentMethod::cash},
        {"", PaymentMethod::cash},
        {qint64(1), PaymentMethod::cash},
        {Value(), PaymentMethod::cash},
    };
    // Only the three exact spellings choose a method. Another case, an unknown name, an empty
    // text, a number or a null all read as cash, without throwing.
    for (const auto &c : cases)
        EXPECT_EQ(invoiceOf({{"paymentMethod", c.stored}}).paymentMethod, c.method)
            << c.stored.debugString().toStdString();
    // No text at all also gives cash, and paymentMethodName returns the stored spelling, so name
    // and parse agree for each of the three methods.
    EXPECT_EQ(paymentMethodFromString(std::nullopt), PaymentMethod::cash);
    EXPECT_EQ(paymentMethodFromString(QStringLiteral("masterCard")), PaymentMethod::masterCard);
    EXPECT_EQ(paymentMethodName(PaymentMethod::masterCard), "masterCard");
    EXPECT_EQ(paymentMethodName(PaymentMethod::zainCash), "zainCash");
    EXPECT_EQ(paymentMethodName(PaymentMethod::cash), "cash");
}

TEST(InvoiceRecord, WritesEveryKeyWithNullsForNoValue)
{
    // customerPhone and soldByName are left unset so the test can check that unset optionals are
    // written as explicit nulls.
    Invoice inv;
    inv.items = {InvoiceItem{"p1", "شاي", 1500, 1000, 2}};
    inv.total = 3000;
    inv.paidAmount = 1000;
    inv.paymentMethod = PaymentMethod::masterCard;
    inv.customerName = "علي";
    const Map doc = inv.toDoc();
    EXPECT_EQ(doc.keys(), (QStringList{"createdAt", "customerName", "customerPhone", "items",
                                       "paidAmount", "paymentMethod", "soldByName", "total"}));
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);
    EXPECT_EQ(doc["customerName"].stringValue(), "علي");
    EXPECT_TRUE(doc["customerPhone"].isNull());
    EXPECT_TRUE(doc["soldByName"].isNull());
    EXPECT_EQ(doc["paymentMethod"].stringValue(), "masterCard");
    // total is written with the double kind even though 3000 is a whole number.
    EXPECT_TRUE(doc["total"].isDouble());
    EXPECT_EQ(doc["paidAmount"].doubleValue(), 1000);
    ASSERT_EQ(doc["items"].arrayValue().size(), 1);
    const Map lineMap = doc["items"].arrayValue()[0].mapValue();
    // Each line is a map with exactly these five keys; qty keeps the integer kind while price and
    // cost are doubles.
    EXPECT_EQ(lineMap.keys(), (QStringList{"cost", "name", "price", "productId", "qty"}));
    EXPECT_EQ(lineMap["productId"].stringValue(), "p1");
    EXPECT_EQ(lineMap["name"].stringValue(), "شاي");
    EXPECT_TRUE(lineMap["price"].isDouble());
    EXPECT_EQ(lineMap["cost"].doubleValue(), 1000);
    EXPECT_TRUE(lineMap["qty"].isInteger());
    EXPECT_EQ(lineMap["qty"].integerValue(), 2);

    // What is written reads back the same.
    Map stored = doc;
    // In the written map createdAt is the server-timestamp placeholder, not a stored value, so it
    // is removed before the map is read back as a stored document.
    stored.remove("createdAt");
    const Invoice back = invoiceOf(stored);
    EXPECT_EQ(back.items[0].name, "شاي");
    EXPECT_EQ(back.items[0].qty, 2);
    EXPECT_EQ(back.paidAmount, 1000);
    EXPECT_EQ(back.paymentMethod, PaymentMethod::masterCard);
    EXPECT_EQ(back.customerName, "علي");
    // The null written for the unset phone reads back as no value.
    EXPECT_FALSE(back.customerPhone.has_value());
}
