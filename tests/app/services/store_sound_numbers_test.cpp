// What the services refuse so that no balance, price or stock figure can be poisoned, and first
// credit sales to one phone that run at the same time.
#include "app/models/quantity_limit.h"
#include "app/services/store_data_service.h"
#include "tests/app/services/shop_backend.h"

#include <QProcess>

#include <functional>
#include <limits>

using namespace zelvanor;
using zelvanor::docdb::ErrorCode;

namespace {

// shopState and customersByPhone read only the documents under this prefix.
const QString kShop = QStringLiteral("stores/shop1");
// No typed number gives these values: NaN and the infinities test the money fields, and the two
// ends of qint64 test the quantities.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

class StoreSoundNumbersTest : public zelvanor::testing::ShopBackendTest
{
protected:
    // gtest makes a new fixture for each test, so every test starts with a fresh service.
    StoreDataService service{QStringLiteral("shop1")};

    void SetUp() override
    {
        zelvanor::testing::ShopBackendTest::SetUp();
        // The stock starts at 10, which the later checks depend on: a restock of kQuantityLimit
        // must leave kQuantityLimit + 10, and sales of 1, 2 and 1 must leave 6.
        put(kShop + "/products/p1", Product{{}, "شاي", "مواد", 1500, 1000, 10, 3, {}}.toDoc());
        // The refused sales below use this customer's name and phone.
        put(kShop + "/customers/c1", Customer{{}, "حسن", "0770 123", 20, 2}.toDoc());
    }

    // Runs the task to its end and returns the DbError code it threw, or nullopt if it finished.
    // An exception of any other type passes straight through.
    std::optional<ErrorCode> refusal(QCoro::Task<void> task)
    {
        try {
            run(std::move(task));
        } catch (const docdb::DbError &error) {
            return error.code();
        }
        return std::nullopt;
    }
    // This overload handles calls that return a QString. The string is thrown away, because only a
    // refusal matters here.
    std::optional<ErrorCode> refusal(QCoro::Task<QString> task)
    {
        try {
            run(std::move(task));
        } catch (const docdb::DbError &error) {
            return error.code();
        }
        return std::nullopt;
    }
    // Everything a refused call could have touched, as stored.
    QMap<QString, docdb::Map> shopState()
    {
        // Documents are keyed by path, so comparing two snapshots catches an added document, a
        // removed one or a changed field.
        QMap<QString, docdb::Map> state;
        for (const char *sub :
             {"products", "customers", "invoices", "payments", "expenses", "inventoryLog"})
            for (const auto &doc : all(kShop + "/" + sub))
                state.insert(doc.path.toString(), doc.data);
        return state;
    }
    // Checks every customer document. Two or more matches mean the same phone was written twice.
    QList<Customer> customersByPhone(const QString &phone)
    {
        QList<Customer> found;
        for (const auto &doc : all(kShop + "/customers"))
            if (Customer::fromDoc(doc).phone == phone)
                found << Customer::fromDoc(doc);
        return found;
    }
};

// Builds a one-line invoice for product p1 with the given price, cost and quantity.
QList<InvoiceItem> line(double price, double cost, qint64 qty)
{
    return {InvoiceItem{"p1", "شاي", price, cost, qty}};
}

} // namespace

TEST_F(StoreSoundNumbersTest, NonFiniteAmountsPricesAndOutOfRangeQuantitiesAreRefusedUnwritten)
{
    // recordPayment is given the customer as it is stored.
    const Customer c1 = Customer::fromDoc(get(kShop + "/customers/c1"));
    // This snapshot is taken once. Every case is compared with it, so a call that writes anything
    // before refusing fails the check.
    const QMap<QString, docdb::Map> before = shopState();
    struct Case
    {
        const char *what;
        std::function<QCoro::Task<void>()> call;
    };
    // The method, customer name, phone and last name are fixed, so in each sale case only the
    // lines, the total or the amount paid is bad.
    auto sale = [this](QList<InvoiceItem> items, double total, double paid) {
        return service.checkout(std::move(items), total, paid, PaymentMethod::cash, "حسن",
                                "0770 123", "سارة");
    };
    // Turns calls that return a QString into Task<void>, so every case has the same type.
    auto wrap = [](QCoro::Task<QString> task) -> QCoro::Task<void> { co_await std::move(task); };
    // Each call is wrapped in a lambda, so it starts only inside the loop, after the case before
    // it has been checked.
    const QList<Case> cases = {
        {"sale total NaN", [&] { return sale(line(1500, 1000, 1), kNan, 0); }},
        {"sale total +inf", [&] { return sale(line(1500, 1000, 1), kInf, 0); }},
        {"sale paid NaN", [&] { return sale(line(1500, 1000, 1), 1500, kNan); }},
        {"sale paid -inf", [&] { return sale(line(1500, 1000, 1), 1500, -kInf); }},
        {"line price NaN", [&] { return sale(line(kNan, 1000, 1), 1500, 0); }},
        {"line cost inf", [&] { return sale(line(1500, kInf, 1), 1500, 0); }},
        {"line qty at the 64-bit minimum", [&] { return sale(line(1500, 1000, kMin), 1500, 0); }},
        {"line qty beyond the limit",
         [&] { return sale(line(1500, 1000, kQuantityLimit + 1), 1500, 0); }},
        {"payment NaN", [&] { return service.recordPayment(c1, kNan); }},
        {"payment +inf", [&] { return service.recordPayment(c1, kInf); }},
        {"payment -inf", [&] { return service.recordPayment(c1, -kInf); }},
        {"expense NaN",
         [&] { return wrap(service.addExpense(ExpenseCategory::rent, std::nullopt, kNan)); }},
        {"new product price inf",
         [&] { return wrap(service.addProduct("x", "مواد", kInf, 1, 1, 3)); }},
        {"new product quantity at the maximum",
         [&] { return wrap(service.addProduct("x", "مواد", 1, 1, kMax, 3)); }},
        {"edited product cost NaN",
         [&] { return service.updateProduct("p1", "شاي", "مواد", 1500, kNan, 10, 10, 3); }},
        {"edited product quantity at the minimum",
         [&] { return service.updateProduct("p1", "شاي", "مواد", 1500, 1000, 10, kMin, 3); }},
        {"restock of the maximum",
         [&] { return service.restockProduct("p1", "شاي", kMax, 1000, 1500); }},
        {"restock price NaN", [&] { return service.restockProduct("p1", "شاي", 5, 1000, kNan); }},
    };
    for (const Case &c : cases) {
        // Each case must be refused with InvalidArgument exactly. A refusal with any other code,
        // or none at all, fails the check.
        EXPECT_EQ(refusal(c.call()), ErrorCode::InvalidArgument) << c.what;
        EXPECT_TRUE(shopState() == before) << c.what;
    }
    // The limit itself is a quantity like any other.
    run(service.restockProduct("p1", "شاي", kQuantityLimit, 1000, 1500));
    // The limit counts as a valid quantity: 10 + kQuantityLimit is stored, while kQuantityLimit +
    // 1 on a sale line is refused above.
    EXPECT_EQ(Product::fromDoc(get(kShop + "/products/p1")).quantity, kQuantityLimit + 10);
}

// A stored quantity far from anything typed (sales decrement it unchecked) does not overflow the
// stock log's difference when the product is edited.
TEST_F(StoreSoundNumbersTest, AnEditFromAnExtremeStoredQuantityLogsNoOverflowedDifference)
{
    // kMin is passed as the quantity the edit starts from. Going from kMin to 5 would need a
    // difference of about 9.22e18, which is more than qint64 can hold.
    run(service.updateProduct("p1", "شاي", "مواد", 1500, 1000, kMin, 5, 3));
    EXPECT_EQ(Product::fromDoc(get(kShop + "/products/p1")).quantity, 5);
    const auto log = all(kShop + "/inventoryLog");
    ASSERT_EQ(log.size(), 1);
    // The test expects the entry to have no delta at all rather than a number that has wrapped
    // around.
    EXPECT_FALSE(InventoryLogEntry::fromDoc(log[0]).quantityDelta.has_value());
}

TEST_F(StoreSoundNumbersTest, TwoFirstCreditSalesToOnePhoneAtOnceMakeOneCustomerWithTheSums)
{
    // Both start before either ends: each looks the phone up, finds nobody, and writes.
    QCoro::Task<void> first = service.checkout(line(1500, 1000, 1), 100, 40, PaymentMethod::cash,
                                               "منى", "0790 555", "سارة");
    QCoro::Task<void> second = service.checkout(line(1500, 1000, 2), 300, 100, PaymentMethod::cash,
                                                "منى", "0790 555", "علي");
    // The two tasks already exist when the first one runs, so the second has done its lookup
    // without seeing the first's customer.
    run(std::move(first));
    run(std::move(second));
    const QList<Customer> found = customersByPhone("0790 555");
    ASSERT_EQ(found.size(), 1);
    // 260 = (100 − 40) + (300 − 100).
    EXPECT_DOUBLE_EQ(found[0].debt, 260);
    // The second write must add to the first customer's totals and must not create a second
    // customer.
    EXPECT_EQ(found[0].ordersCount, 2);
    EXPECT_EQ(found[0].name, "منى");
    // A later sale finds him by phone and adds to the same document.
    run(service.checkout(line(1500, 1000, 1), 50, 0, PaymentMethod::cash, "منى", "0790 555", "x"));
    ASSERT_EQ(customersByPhone("0790 555").size(), 1);
    // 310 = 260 + (50 − 0).
    EXPECT_DOUBLE_EQ(customersByPhone("0790 555")[0].debt, 310);
    // 6 = 10 − 1 − 2 − 1. Stock is taken off for every sale, including the two that ran together.
    EXPECT_EQ(Product::fromDoc(get(kShop + "/products/p1")).quantity, 6);
}

// Two copies of the application on one database file, each selling on credit to the same new
// phones as fast as it can.
TEST_F(StoreSoundNumbersTest, FirstCreditSalesFromTwoProcessesToTheSamePhonesMakeOneCustomerEach)
{
    // Each child sells to these 15 phones. Every phone then ends up with one sale from each
    // process.
    constexpr int kPhones = 15;
    QList<QProcess *> children;
    for (int i = 0; i < 2; ++i) {
        auto *child = new QProcess;
        // The child's error output goes straight to the test's error output. Its standard output
        // is kept and printed if the exit code is not zero.
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Both children get the same data directory and shop, so they write to one database.
        child->start(QStringLiteral(CHECKOUT_CHILD),
                     {dataDir(), QStringLiteral("shop1"), QString::number(kPhones)});
        children << child;
    }
    for (QProcess *child : children) {
        // Each child gets up to 120 seconds to finish.
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
        delete child;
    }
    for (int k = 0; k < kPhones; ++k) {
        // The phones run from "0791 0" to "0791 14".
        const QString phone = QStringLiteral("0791 %1").arg(k);
        const QList<Customer> found = customersByPhone(phone);
        ASSERT_EQ(found.size(), 1) << phone.toStdString();
        EXPECT_DOUBLE_EQ(found[0].debt, 120) << phone.toStdString(); // 60 left owing, twice
        EXPECT_EQ(found[0].ordersCount, 2) << phone.toStdString();
    }
    // One invoice per phone from each of the two processes: 2 × 15 = 30.
    EXPECT_EQ(all(kShop + "/invoices").size(), 2 * kPhones);
}
