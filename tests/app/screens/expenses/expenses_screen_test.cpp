/*
 * Widget tests of the expenses screen over a TempBackend installed in AppServices. When needed,
 * the fixture swaps in a RefusingBackend over the same engine that refuses writes under the shop's
 * expenses collection. Helpers open the screen and wait for its first state, wait for a figure
 * count, find dialog fields by label, read toasts, and click a row's delete icon through the row
 * delegate's geometry. The tests cover a restock creating a purchase expense, adding and deleting
 * an expense, a refused save, an unreadable document that shows the error line, and the widths of
 * the figure cards.
 */
#include "app/app_services.h"
#include "app/screens/expenses/expense_category_card.h"
#include "app/screens/expenses/expense_list.h"
#include "app/screens/expenses/expenses_screen.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/shell/focus_request.h"
#include "app/services/store_data_service.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/kpi_card.h"
#include "plugins/document_db/database.h"
#include "tests/app/services/accounts_backend.h"
#include "tests/app/services/refusing_backend.h"
#include "tests/support/temp_backend.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::testing::waitForTask;

namespace {

// Store id used both for the screens and in the expenses collection path.
constexpr auto kShop = "shop";

class ExpensesScreenTest : public ::testing::Test
{
protected:
    // Services are installed before any screen exists, so each screen opened in a test uses this
    // backend.
    void SetUp() override { AppServices::install(backend.backendPointer(), nullptr); }
    void TearDown() override
    {
        // The screen goes first, then objects queued with deleteLater are flushed, so they are
        // gone before the services they may use are reset; the refusing backend is released last.
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppServices::reset();
        refusing.reset();
    }

    // From here on the screen's service writes through an engine that refuses every expense.
    void refuseExpenseWrites()
    {
        // The refusing backend wraps the same engine, so reads still see the data the test wrote;
        // only writes under the expenses path are refused.
        refusing = std::make_unique<zelvanor::testing::RefusingBackend>(
            backend.defaultApp().database().enginePointer());
        refusing->engine().refuseWritesUnder({QStringLiteral("stores/%1/expenses").arg(kShop)});
        // Only screens opened after this call use the refusing backend, so this must run before
        // open().
        AppServices::install(refusing->backend(), nullptr);
    }

    ExpensesScreen &open(int width = 1280)
    {
        // Replaces any screen a test opened earlier.
        screen = std::make_unique<ExpensesScreen>(kShop);
        screen->resize(width, 800);
        screen->show();
        // EXPECT rather than ASSERT, so the screen is returned even if it is still loading after 5
        // s.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return screen->state().status() != ExpensesScreenState::Status::loading; },
            5000));
        return *screen;
    }

    bool waitForCount(qsizetype count)
    {
        return QTest::qWaitFor([&] { return screen->shownFigures().count == count; }, 5000);
    }

    // Returns nullptr when no field has that label.
    static AppDialogField *field(AppDialogFrame *dialog, const QString &label)
    {
        for (auto *f : dialog->findChildren<AppDialogField *>())
            if (f->label() == label)
                return f;
        return nullptr;
    }

    QStringList toasts() const
    {
        QStringList texts;
        for (auto *toast : screen->window()->findChildren<AppToast *>())
            texts.append(toast->message());
        return texts;
    }

    // Clicks the delete icon of row `row` of the month's list.
    void clickDelete(int row)
    {
        ExpenseListView *list = screen->list();
        // The icon is found from the row's rectangle and the layout direction, because which side
        // the icon sits on depends on the direction; the click goes to the viewport at the icon's
        // center.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint at = ExpenseRowDelegate::deleteRect(rect, list->layoutDirection()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    zelvanor::testing::TempBackend backend;
    // Separate service the tests use to write data directly, apart from the screen.
    StoreDataService service{kShop};
    std::unique_ptr<zelvanor::testing::RefusingBackend> refusing;
    std::unique_ptr<ExpensesScreen> screen;
};

} // namespace

TEST_F(ExpensesScreenTest, ARestockWithACostInTheInventoryShowsItsPurchaseHere)
{
    const QString id = waitForTask(service.addProduct("راوتر", "راوترات", 4000, 0, 0, 3));
    FocusRequest focus;
    // An inventory screen runs alongside, so the restock goes through its own dialog and reaches
    // the expenses screen only through the stored data.
    InventoryScreen inventory(kShop, true, &focus);
    inventory.resize(1100, 700);
    inventory.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inventory.state().hasData(); }, 5000));
    open();
    EXPECT_EQ(screen->shownFigures().count, 0); // the product came without a purchase
    EXPECT_TRUE(screen->emptyLine()->isVisible());

    inventory.runMenuAction(InventoryMenuAction::restock, inventory.state().products().first());
    AppDialogFrame *dialog = topDialogOf(&inventory);
    ASSERT_NE(dialog, nullptr);
    // 4 units at 2500 each give a purchase of 10000.
    field(dialog, "الكمية المضافة")->setText("4");
    field(dialog, "سعر الشراء")->setText("2500");
    QTest::mouseClick(dialog->findChild<AppDialogActions *>()->primaryButton(), Qt::LeftButton);

    // The purchase arrives in the expenses screen through its stream, with no reload.
    ASSERT_TRUE(waitForCount(1));
    const ExpenseFigures &f = screen->shownFigures();
    EXPECT_EQ(f.monthList[0].category, ExpenseCategory::inventory);
    // The title names the product and the quantity because the purchase has no note of its own to
    // show.
    EXPECT_EQ(ExpensesScreenState::rowTitle(f.monthList[0]), "تزويد مخزون: راوتر x4");
    EXPECT_EQ(ExpensesScreenState::rowDetail(f.monthList[0]).section(" . ", 0, 0), "شراء بضاعة");
    EXPECT_FALSE(screen->emptyLine()->isVisible());
    EXPECT_EQ(screen->list()->model()->rowCount(), 1);
    // The purchase is the only expense, so its category holds 100% and the other four hold 0%.
    EXPECT_EQ(screen->categoryCard()->shareTexts(), QStringList({"100%", "0%", "0%", "0%", "0%"}));
    const QList<KpiCard *> &cards = screen->kpiCards();
    EXPECT_EQ(cards[2]->options().title, "شراء بضاعة");
    // Cards 1 and 2 both show 10000; card 3 shows 0 because nothing else was spent, and card 4
    // shows the count 1 as a raw number.
    EXPECT_DOUBLE_EQ(cards[1]->options().value, 10000);
    EXPECT_DOUBLE_EQ(cards[2]->options().value, 10000);
    EXPECT_DOUBLE_EQ(cards[3]->options().value, 0);
    EXPECT_DOUBLE_EQ(cards[4]->options().value, 1);
    EXPECT_TRUE(cards[4]->options().rawNumber);
    Q_UNUSED(id);
}

TEST_F(ExpensesScreenTest, AnExpenseIsAddedThroughTheDialogAndDeletedAfterAskingOnce)
{
    open();
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    AppDialogFrame *dialog = topDialogOf(screen.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "إضافة مصروف");
    auto *combo = dialog->findChild<QComboBox *>();
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    // Inventory is not offered, and the default choice is other.
    EXPECT_EQ(offered, QStringList({"إيجار", "كهرباء وخدمات", "رواتب", "أخرى"}));
    EXPECT_EQ(combo->currentText(), "أخرى");
    auto *actions = dialog->findChild<AppDialogActions *>();

    // Empty and non-numeric amounts get the same message, and no save starts.
    for (const char *refused : {"", "12a"}) {
        field(dialog, "المبلغ")->setText(refused);
        QTest::mouseClick(actions->primaryButton(), Qt::LeftButton);
        EXPECT_EQ(field(dialog, "المبلغ")->errorText(), "رقم غير صحيح") << refused;
        EXPECT_FALSE(actions->isBusy());
    }
    field(dialog, "المبلغ")->setText("300000");
    // Index 0 is rent in the offered list; a note of only spaces is saved as no note.
    combo->setCurrentIndex(0);
    field(dialog, "ملاحظة (اختياري)")->setText("   ");
    QTest::mouseClick(actions->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForCount(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) == nullptr; }, 5000));
    EXPECT_TRUE(toasts().isEmpty()); // a new expense only closes its dialog
    const Expense added = screen->shownFigures().monthList[0];
    EXPECT_EQ(added.category, ExpenseCategory::rent);
    EXPECT_FALSE(added.note);
    EXPECT_EQ(ExpensesScreenState::rowTitle(added), "إيجار");
    // Rent is not a purchase, so the whole 300000 counts in others.
    EXPECT_DOUBLE_EQ(screen->shownFigures().others, 300000);

    // Asked and refused: it stays.
    clickDelete(0);
    dialog = topDialogOf(screen.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "حذف المصروف");
    QTest::mouseClick(dialog->findChild<AppDialogActions *>()->cancelButton(), Qt::LeftButton);
    // The short wait gives a delete time to appear if one had wrongly been sent.
    QTest::qWait(200);
    EXPECT_EQ(screen->shownFigures().count, 1);

    clickDelete(0);
    dialog = topDialogOf(screen.get());
    ASSERT_NE(dialog, nullptr);
    // This time the deletion is confirmed; unlike adding, deleting shows a toast.
    QTest::mouseClick(dialog->findChild<AppDialogActions *>()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForCount(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts().contains("تم حذف المصروف"); }, 5000));
    EXPECT_TRUE(screen->emptyLine()->isVisible());
}

TEST_F(ExpensesScreenTest, ARefusedSaveSaysSoAndKeepsTheDialogWithWhatWasTyped)
{
    refuseExpenseWrites();
    open();
    AppDialogFrame *dialog = screen->openAddDialog();
    ASSERT_NE(dialog, nullptr);
    auto *actions = dialog->findChild<AppDialogActions *>();
    auto *combo = dialog->findChild<QComboBox *>();
    field(dialog, "المبلغ")->setText("45000");
    // Index 1 is utilities in the offered list.
    combo->setCurrentIndex(1);
    field(dialog, "ملاحظة (اختياري)")->setText("اشتراك المولدة");
    QTest::mouseClick(actions->primaryButton(), Qt::LeftButton);

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return toasts().contains("صار خطأ، حاول مرة ثانية"); }, 5000));
    EXPECT_EQ(topDialogOf(screen.get()), dialog);
    EXPECT_FALSE(actions->isBusy());
    EXPECT_TRUE(actions->primaryButton()->isEnabled());
    EXPECT_EQ(field(dialog, "المبلغ")->text(), "45000");
    EXPECT_EQ(combo->currentText(), "كهرباء وخدمات");
    EXPECT_EQ(field(dialog, "ملاحظة (اختياري)")->text(), "اشتراك المولدة");
    // The refusing engine saw requests for the shop's expenses collection only.
    EXPECT_EQ(refusing->engine().requestedCollections(),
              QStringList{QStringLiteral("stores/%1/expenses").arg(kShop)});
    // After a short wait, nothing has reached the list.
    QTest::qWait(100);
    EXPECT_EQ(screen->shownFigures().count, 0);
}

TEST_F(ExpensesScreenTest, AnUnreadableListShowsTheErrorLineUntilItDeliversAgain)
{
    open();
    const docdb::Database db = backend.defaultApp().database();
    const QString bad = QStringLiteral("stores/%1/expenses/bad").arg(kShop);
    // A string amount is written straight to the database, so reading the list fails and the
    // screen moves to failed.
    waitForTask(db.document(bad).set({{"amount", "not a number"}, {"category", "rent"}}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen->state().status() == ExpensesScreenState::Status::failed; }, 5000));
    EXPECT_EQ(screen->currentPage(), screen->errorLine());
    EXPECT_EQ(screen->errorLine()->text(), "تعذر تحميل المصروفات، تأكد من الاتصال وحاول مرة ثانية");

    // Removing the bad document makes the stream deliver again, and the screen leaves the error
    // page.
    waitForTask(db.document(bad).remove());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen->state().status() == ExpensesScreenState::Status::ready; }, 5000));
    EXPECT_NE(screen->currentPage(), screen->errorLine());
}

TEST_F(ExpensesScreenTest, TheFigureCardsStandOnePerLineBelowSevenHundredPixels)
{
    // At 690 px, each card is 690 − 52 = 638 px wide, as in the state test.
    open(690);
    for (KpiCard *card : screen->kpiCards())
        EXPECT_EQ(card->width(), 638);
    screen->resize(700, 800);
    // Posted events are processed so the resize is laid out before the card widths are read.
    QCoreApplication::processEvents();
    for (KpiCard *card : screen->kpiCards())
        EXPECT_EQ(card->width(), 250);
}
