/*
 * Checks the pure helpers behind the inventory dialogs without any widgets. These are the product
 * form's starting texts, its per-field validation and the draft it builds, the rows of the product
 * details view, and the stock log's month filter and row formatting. Each test feeds plain values
 * in and compares the returned texts or structs.
 */
#include "app/screens/inventory/product_details.h"
#include "app/screens/inventory/product_form_state.h"
#include "app/screens/inventory/stock_log_state.h"

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(ProductForm, AddDialogStartsWithTheDefaultTexts)
{
    const auto texts = productform::addDialogTexts();
    EXPECT_TRUE(texts.name.isEmpty());
    EXPECT_FALSE(texts.category);
    EXPECT_TRUE(texts.quantity.isEmpty());
    EXPECT_EQ(texts.reorderLevel, "3");
    EXPECT_EQ(texts.cost, "0");
    EXPECT_TRUE(texts.price.isEmpty());
}

TEST(ProductForm, SavingTheUntouchedAddDialogNamesEveryMissingField)
{
    // An untouched form fails on name, category, quantity and price, while the preset reorder
    // level and cost pass. draft returns nothing whenever validation fails.
    const auto errors = productform::validate(productform::addDialogTexts());
    EXPECT_EQ(errors.name, "مطلوب");
    EXPECT_EQ(errors.category, "مطلوب");
    EXPECT_EQ(errors.quantity, "رقم غير صحيح");
    EXPECT_TRUE(errors.reorderLevel.isEmpty());
    EXPECT_TRUE(errors.cost.isEmpty());
    EXPECT_EQ(errors.price, "رقم غير صحيح");
    EXPECT_FALSE(productform::draft(productform::addDialogTexts()));
}

TEST(ProductForm, EditDialogShowsWholeAmountsAndDropsAnUnknownCategory)
{
    Product p;
    p.name = "  راوتر  ";
    p.category = "قديم";
    p.quantity = 4;
    p.reorderLevel = 2;
    p.cost = 2500.75;
    p.price = 12.5;
    // Amounts are shown rounded to whole numbers: 2500.75 becomes "2501" and 12.5 becomes "13". A
    // category outside the known list is cleared, so it must be chosen again.
    auto texts = productform::editDialogTexts(p);
    EXPECT_EQ(texts.cost, "2501");
    EXPECT_EQ(texts.price, "13");
    EXPECT_FALSE(texts.category);
    EXPECT_EQ(productform::validate(texts).category, "مطلوب");

    texts.category = QString("راوترات");
    // The draft is parsed back from the texts, so the rounded 13 and 2501 are what would be saved,
    // not the product's original fractions.
    const auto draft = productform::draft(texts);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->name, "  راوتر  "); // stored as typed
    EXPECT_DOUBLE_EQ(draft->price, 13);
    EXPECT_DOUBLE_EQ(draft->cost, 2501);
    EXPECT_EQ(draft->quantity, 4);
    EXPECT_EQ(draft->reorderLevel, 2);
}

TEST(ProductForm, NumbersAreCheckedByKind)
{
    auto texts = productform::addDialogTexts();
    texts.name = "x";
    texts.category = QString("اخرى");
    // Quantity takes only an integer, so "2.0" fails. Price takes a decimal, but only with a dot,
    // so "1,5" fails and "1.5" passes.
    texts.quantity = "2.0";
    texts.price = "1,5";
    const auto errors = productform::validate(texts);
    EXPECT_EQ(errors.quantity, "رقم غير صحيح");
    EXPECT_EQ(errors.price, "رقم غير صحيح");
    texts.quantity = "0";
    texts.price = "1.5";
    EXPECT_TRUE(productform::validate(texts).isEmpty());
}

TEST(ProductDetails, RowsWithNegativeProfitAndTheStockValue)
{
    Product p;
    p.category = "";
    p.quantity = 4;
    p.price = 1000;
    p.cost = 1500;
    p.reorderLevel = 3;
    p.createdAt = QDateTime(QDate(2026, 8, 9), QTime(13, 5));
    // Worked numbers: price 1000 minus cost 1500 gives -500 per piece, 4 pieces at 1000 give 4000,
    // and 4 × -500 gives -2000. An empty category shows its placeholder text.
    const auto rows = productDetailRows(p);
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0].value, "بدون تصنيف");
    EXPECT_EQ(rows[1].value, "4");
    EXPECT_EQ(rows[4].label, "الربح لكل قطعة");
    EXPECT_EQ(rows[4].value, "-500 د.ع");
    EXPECT_TRUE(rows[4].teal);
    EXPECT_EQ(rows[5].value, "4000 د.ع");
    EXPECT_EQ(rows[6].value, "-2000 د.ع");
    EXPECT_EQ(rows[8].value, "2026-08-09");
}

TEST(StockLog, KeepsThisMonthFromLocalMidnightOfTheFirstDay)
{
    // The month starts at local midnight of day 1, whatever the time of the given moment.
    const QDateTime start = stocklog::monthStart(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
    EXPECT_EQ(start, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    auto entry = [](const char *name, std::optional<QDateTime> at) {
        InventoryLogEntry e;
        e.productName = name;
        e.createdAt = at;
        return e;
    };
    // Entries keep their order. One without a time is dropped, one exactly at the start is kept,
    // and one a second earlier is dropped.
    const auto kept =
        stocklog::thisMonth({entry("new", start.addDays(3)), entry("pending", std::nullopt),
                             entry("edge", start), entry("before", start.addSecs(-1))},
                            start);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].productName, "new");
    EXPECT_EQ(kept[1].productName, "edge");
}

TEST(StockLog, RowsCarryTheTypeLabelAndTheSignedDifference)
{
    struct Case
    {
        InventoryLogType type;
        std::optional<qint64> delta;
        const char *label;
        const char *deltaText;
        bool negative;
    };
    // A zero difference still gets a plus sign, a missing one gives an empty text, and only a
    // negative one is flagged. An entry without a time shows a dash as its date.
    const Case cases[] = {
        {InventoryLogType::added, 10, "إضافة منتج جديد", "+10", false},
        {InventoryLogType::restocked, 0, "تعبئة مخزون", "+0", false},
        {InventoryLogType::edited, std::nullopt, "تعديل بيانات", "", false},
        {InventoryLogType::deleted, -4, "حذف منتج", "-4", true},
    };
    for (const auto &c : cases) {
        InventoryLogEntry e;
        e.type = c.type;
        e.quantityDelta = c.delta;
        const auto row = stocklog::row(e);
        EXPECT_EQ(row.typeLabel, c.label);
        EXPECT_EQ(row.deltaText, c.deltaText);
        EXPECT_EQ(row.deltaNegative, c.negative);
        EXPECT_EQ(row.dateText, "—");
    }
}
