/*
 * Tests the Expense record: defaults, typed values, matching of category names and the written
 * keys. expenseOf reads a map as a document at stores/s1/expenses/e1.
 */
#include "app/models/expense.h"
#include "app/models/record_fields.h"
#include "tests/app/models/shop_document.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;
using zelvanor::testing::shopDocument;

namespace {
Expense expenseOf(Map data)
{
    return Expense::fromDoc(shopDocument("stores/s1/expenses/e1", std::move(data)));
}
} // namespace

TEST(ExpenseRecord, ReadsDefaultsAndValues)
{
    // A null note reads as an empty optional; amount defaults to 0 and category to other.
    const Expense empty = expenseOf({{"note", Value()}});
    EXPECT_EQ(empty.id, "e1");
    EXPECT_EQ(empty.amount, 0);
    EXPECT_EQ(empty.category, ExpenseCategory::other);
    EXPECT_FALSE(empty.note);
    EXPECT_FALSE(empty.createdAt);

    const Expense e = expenseOf({{"amount", qint64(25000)}, {"category", "rent"}, {"note", "آب"}});
    EXPECT_EQ(e.amount, 25000);
    EXPECT_EQ(e.category, ExpenseCategory::rent);
    EXPECT_EQ(e.note, "آب");
    // createdAt must be a timestamp, so the double 1.0 fails the read.
    for (const Map &data :
         {Map{{"amount", "1"}}, Map{{"note", qint64(1)}}, Map{{"createdAt", 1.0}}})
        EXPECT_THROW(expenseOf(data), fields::RecordReadError);
}

TEST(ExpenseRecord, MatchesCategoriesByExactNameElseOther)
{
    // A category never fails the read. Differing case, unknown names, non-text values and null all
    // fall back to other.
    const struct
    {
        Value stored;
        ExpenseCategory category;
    } cases[] = {
        {"inventory", ExpenseCategory::inventory},
        {"rent", ExpenseCategory::rent},
        {"utilities", ExpenseCategory::utilities},
        {"salaries", ExpenseCategory::salaries},
        {"other", ExpenseCategory::other},
        {"Rent", ExpenseCategory::other},
        {"food", ExpenseCategory::other},
        {qint64(0), ExpenseCategory::other},
        {true, ExpenseCategory::other},
        {Value(), ExpenseCategory::other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(expenseOf({{"category", c.stored}}).category, c.category)
            << c.stored.debugString().toStdString();
}

TEST(ExpenseRecord, WritesEveryKeyWithANullNote)
{
    Expense e;
    e.amount = 25000;
    e.category = ExpenseCategory::utilities;
    // An unset note is written as an explicit null, and amount is written as a double.
    Map doc = e.toDoc();
    EXPECT_EQ(doc.keys(), (QStringList{"amount", "category", "createdAt", "note"}));
    EXPECT_TRUE(doc["amount"].isDouble());
    EXPECT_EQ(doc["amount"].doubleValue(), 25000);
    EXPECT_EQ(doc["category"].stringValue(), "utilities");
    EXPECT_TRUE(doc["note"].isNull());
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);
    e.note = "كهرباء";
    EXPECT_EQ(e.toDoc()["note"].stringValue(), "كهرباء");
    EXPECT_EQ(expenseCategoryName(ExpenseCategory::salaries), "salaries");
    EXPECT_EQ(expenseCategoryName(ExpenseCategory::inventory), "inventory");
}
