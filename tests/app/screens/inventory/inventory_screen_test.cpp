/*
 * Runs InventoryScreen widgets against a temporary backend installed in AppServices. Writes go
 * through a StoreDataService for the same store, and the tests wait for the screen's live list to
 * follow. They cover the compact width, focus requests, and the add, edit and delete paths with
 * the stock log and purchase expense these write. They also cover a sale's effect on stock, column
 * taps that use orders made ahead, and the drawn order of the stock log's date text. Waits are
 * bounded by QTest::qWaitFor, and dialog fields are found by their visible labels.
 */
#include "app/app_services.h"
#include "app/screens/inventory/inventory_header_row.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/inventory/inventory_table.h"
#include "app/screens/shell/focus_request.h"
#include "app/services/store_data_service.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "tests/support/temp_backend.h"
#include "tests/support/visual_order.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

class InventoryScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { AppServices::install(backend.backendPointer(), nullptr); }
    void TearDown() override
    {
        // The screen is destroyed before the services are reset, so it goes while the backend it
        // was built on is still installed.
        screen.reset();
        AppServices::reset();
    }

    // Blocks until the state has its first result, so tests start from a loaded list. canDelete
    // decides whether the menu offers deletion.
    InventoryScreen &open(bool canDelete = true)
    {
        screen = std::make_unique<InventoryScreen>("shop", canDelete, &focus);
        screen->resize(1100, 700);
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->state().hasData(); }, 5000));
        return *screen;
    }

    QString addProduct(const QString &name, qint64 quantity, double cost = 0)
    {
        // Only name, quantity and cost vary; the category and the other numbers are fixed. Returns
        // the new product's id once the write completes.
        return QCoro::waitFor(service.addProduct(name, "راوترات", 50000, cost, quantity, 3));
    }

    bool waitForRows(int count)
    {
        // Counts model rows, which include category headers, so one product gives two rows.
        return QTest::qWaitFor([&] { return screen->table()->model()->rowCount() == count; }, 5000);
    }

    // Subscribes, waits for the first delivered list and returns it; the subscription ends when
    // the function returns. Entries come newest first, as the edit test shows with its edit at
    // index 0.
    static QList<InventoryLogEntry> log(const StoreDataService &service)
    {
        QList<InventoryLogEntry> entries;
        bool got = false;
        auto subscription = service.watchInventoryLog([&](const QList<InventoryLogEntry> &list) {
            entries = list;
            got = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return got; }, 5000));
        return entries;
    }

    zelvanor::testing::TempBackend backend;
    StoreDataService service{"shop"};
    FocusRequest focus;
    std::unique_ptr<InventoryScreen> screen;
};

// Finds a dialog field by its visible label, and returns null when none matches.
AppDialogField *field(AppDialogFrame *dialog, const QString &label)
{
    for (auto *f : dialog->findChildren<AppDialogField *>())
        if (f->label() == label)
            return f;
    return nullptr;
}

} // namespace

TEST_F(InventoryScreenTest, FollowsTheLiveListAndCrossesTheCompactWidth)
{
    open();
    EXPECT_EQ(screen->table()->model()->rowCount(), 0);
    addProduct("راوتر", 5);
    ASSERT_TRUE(waitForRows(2)); // the category header and the row

    // 700 is the first width that is not compact; below it the column header row is hidden.
    screen->resize(699, 700);
    EXPECT_TRUE(screen->isCompact());
    EXPECT_FALSE(screen->headerRow()->isVisible());
    screen->resize(700, 700);
    EXPECT_FALSE(screen->isCompact());
    EXPECT_TRUE(screen->headerRow()->isVisible());
}

TEST_F(InventoryScreenTest, AFocusRequestOpensTheDetailsOnceTheProductArrivesAndClearsTheHolder)
{
    // A value set before the screen exists is not acted on, and it stays in the holder until
    // cleared.
    focus.setValue(QString("set-before-listening"));
    open();
    QTest::qWait(50);
    EXPECT_EQ(topDialogOf(screen.get()), nullptr); // not acted on
    focus.clear();

    // An id that no product has is left in the holder and opens nothing.
    focus.setValue(QString("missing"));
    QTest::qWait(50);
    EXPECT_EQ(topDialogOf(screen.get()), nullptr);
    EXPECT_EQ(focus.value(), QString("missing"));

    const QString id = addProduct("مودم", 2);
    // The new id replaces the waiting one. The details open with the product's name as title, and
    // the holder is cleared.
    focus.setValue(id); // a real id: replaces the waiting one
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) != nullptr; }, 5000));
    EXPECT_EQ(topDialogOf(screen.get())->title(), "مودم");
    EXPECT_FALSE(focus.value());

    closeDialog(screen.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) == nullptr; }, 2000));
    // Once the dialog is closed, the same id can be requested again.
    focus.setValue(id); // asking again works
    EXPECT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) != nullptr; }, 5000));
}

TEST_F(InventoryScreenTest, TheAddDialogWritesTheProductItsLogEntryAndItsPurchaseExpense)
{
    open();
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    AppDialogFrame *dialog = topDialogOf(screen.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "إضافة منتج جديد");
    auto *actions = dialog->findChild<AppDialogActions *>();

    // Untouched: nothing is written, the messages show.
    QTest::mouseClick(actions->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(field(dialog, "الكمية")->errorText(), "رقم غير صحيح");
    EXPECT_EQ(field(dialog, "اسم المنتج")->errorText(), "مطلوب");

    field(dialog, "اسم المنتج")->setText(" راوتر ");
    // Index 0 picks the first category in the list.
    dialog->findChild<QComboBox *>()->setCurrentIndex(0);
    field(dialog, "الكمية")->setText("10");
    field(dialog, "سعر الشراء")->setText("2500");
    field(dialog, "سعر البيع")->setText("4000");
    QTest::mouseClick(actions->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForRows(2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) == nullptr; }, 5000));
    const Product stored = screen->state().products().first();
    // The name is stored with its spaces, as typed.
    EXPECT_EQ(stored.name, " راوتر ");
    EXPECT_EQ(stored.quantity, 10);

    const auto entries = log(service);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].type, InventoryLogType::added);
    EXPECT_EQ(entries[0].quantityDelta, 10);
    QList<Expense> expenses;
    bool got = false;
    auto s = service.watchExpenses([&](const QList<Expense> &list) {
        expenses = list;
        got = !list.isEmpty();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got; }, 5000));
    // The purchase expense is quantity times cost: 10 × 2500 = 25000.
    EXPECT_DOUBLE_EQ(expenses[0].amount, 25000);
}

TEST_F(InventoryScreenTest, AnEditWithoutAQuantityChangeLogsNoDifference)
{
    open();
    addProduct("راوتر", 4);
    ASSERT_TRUE(waitForRows(2));
    screen->runMenuAction(InventoryMenuAction::edit, screen->state().products().first());
    AppDialogFrame *dialog = topDialogOf(screen.get());
    ASSERT_NE(dialog, nullptr);
    field(dialog, "سعر البيع")->setText("51000");
    QTest::mouseClick(dialog->findChild<AppDialogActions *>()->primaryButton(), Qt::LeftButton);
    // Waits for the new price to reach the live list before reading the log.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen->state().products().first().price == 51000; }, 5000));
    const auto entries = log(service);
    // The log holds the earlier addition and the edit, newest first. A price-only edit records no
    // quantity difference.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].type, InventoryLogType::edited);
    EXPECT_FALSE(entries[0].quantityDelta);
}

TEST_F(InventoryScreenTest, DeleteIsOfferedToManagersOnlyAndRemovesTheRow)
{
    open(false);
    EXPECT_EQ(screen->menuItems().size(), 2);
    screen.reset();
    open(true);
    ASSERT_EQ(screen->menuItems().size(), 3);
    addProduct("راوتر", 4);
    ASSERT_TRUE(waitForRows(2));
    screen->runMenuAction(InventoryMenuAction::remove, screen->state().products().first());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->state().products().isEmpty(); }, 5000));
    EXPECT_EQ(log(service).first().type, InventoryLogType::deleted);
}

TEST_F(InventoryScreenTest, ASaleLowersTheStockInTheTableAndTheLogKeepsTheAddition)
{
    open();
    const QString id = addProduct("راوتر", 5);
    ASSERT_TRUE(waitForRows(2));
    // Selling 2 of the 5 leaves 3. The sale writes no stock log entry, so only the addition
    // remains.
    QCoro::waitFor(service.checkout({InvoiceItem{id, "راوتر", 50000, 30000, 2}}, 100000, 100000,
                                    PaymentMethod::cash, "زبون", "0770", "بائع"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return screen->state().products().first().quantity == 3; }, 5000));
    const auto entries = log(service);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].type, InventoryLogType::added);
}

// Taps on the header once the live list's orders were made ahead: the rows follow the column,
// descending first, then ascending.
TEST_F(InventoryScreenTest, ATapOnAColumnSortsTheRowsWithTheOrderMadeAhead)
{
    open();
    addProduct("شاحن", 2);
    addProduct("راوتر", 9);
    addProduct("كيبل", 5);
    // Three products in one category give one header and three rows. Waiting for hasOrder makes
    // the taps use the order made ahead.
    ASSERT_TRUE(waitForRows(4));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return screen->state().products().size() == 3 &&
                   screen->state().hasOrder(InventorySortField::quantity);
        },
        5000));

    const auto rows = [&] {
        QStringList names;
        for (int r = 0; r < screen->table()->model()->rowCount(); ++r)
            names << screen->table()->model()->index(r, 0).data().toString();
        return names;
    };
    InventoryHeaderRow *header = screen->headerRow();
    const QPoint quantity = header->columnRect(InventorySortField::quantity).center();
    QTest::mouseClick(header, Qt::LeftButton, {}, quantity);
    // Quantities are 9, 5 and 2, so the first tap shows them descending, and the second tap
    // reverses them to ascending.
    EXPECT_EQ(rows(), QStringList({"راوتر", "كيبل", "شاحن"}));
    QTest::qWait(800); // the rows' entrance, for the picture only
    screen->grab().save("/tmp/inventory-sorted-by-quantity.png");
    QTest::mouseClick(header, Qt::LeftButton, {}, quantity);
    EXPECT_EQ(rows(), QStringList({"شاحن", "كيبل", "راوتر"}));
}

// The log's rows put the date after the Arabic type label: it still reads year first.
TEST_F(InventoryScreenTest, TheStockLogDrawsEachRowsDateInItsOrder)
{
    open();
    addProduct("راوتر", 5);
    ASSERT_TRUE(waitForRows(2));
    QTest::mouseClick(screen->logButton(), Qt::LeftButton);
    // The date is searched for in the same yyyy-MM-dd form the row shows.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QLabel *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            AppDialogFrame *dialog = topDialogOf(screen.get());
            // Polls until a dialog has a label containing today's date, keeping the last such
            // label.
            for (QLabel *label : dialog ? dialog->findChildren<QLabel *>() : QList<QLabel *>())
                if (label->text().contains(date))
                    row = label;
            return row != nullptr;
        },
        5000));
    // Direction marks are stripped before checking that the type label leads the text.
    EXPECT_TRUE(
        zelvanor::testing::withoutDirectionMarks(row->text()).startsWith("إضافة منتج جديد"));
    // Checks the date as it is laid out with the row's own font, not only by its character order.
    EXPECT_TRUE(zelvanor::testing::drawnLeftToRight(row->text(), date, row->font()))
        << row->text().toStdString();
}
