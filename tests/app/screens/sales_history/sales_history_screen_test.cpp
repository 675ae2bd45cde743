/*
 * Tests that the sales history screen opens on today's date, lists the invoices and payments
 * stored for the chosen day range, and follows records written while it is open. The fixture
 * writes invoice and payment documents under the shop's store path with chosen timestamps. It then
 * opens the screen with a clock fixed at 9 August 2026 10:00, so "today" is the same on every run.
 * The tests drive the from and to buttons, the calendar picker dialog and the today button. They
 * check the button texts, the list entries, the received-money card, the empty text and the page
 * margins at two widths.
 */
#include "app/screens/sales_history/history_date_picker.h"
#include "app/screens/sales_history/history_list_view.h"
#include "app/screens/sales_history/sales_history_screen.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/stat_card.h"
#include "tests/app/screens/sales/sales_shop_fixture.h"
#include "tests/support/visual_order.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

using namespace zelvanor;
using zelvanor::testing::drawnLeftToRight;
using zelvanor::testing::withoutDirectionMarks;

namespace {

// The history of a shop whose records were written on chosen days; "now" is 9 August 2026.
class SalesHistoryScreenTest : public zelvanor::testing::SalesShopTest
{
protected:
    void TearDown() override
    {
        // The screen is destroyed before the base fixture tears down, so it never outlives the
        // shop and backend that fixture releases.
        screen.reset();
        SalesShopTest::TearDown();
    }

    // Writes an invoice with no items and cash payment; its createdAt decides which day range it
    // falls into, and paid is what the received card adds up.
    void saleAt(const QString &id, const QDateTime &time, double paid, double total,
                const QString &name)
    {
        setDocument(QStringLiteral("stores/%1/invoices/%2").arg(kStore, id),
                    {{"items", docdb::Array{}},
                     {"total", total},
                     {"paidAmount", paid},
                     {"paymentMethod", "cash"},
                     {"customerName", name},
                     {"createdAt", docdb::Timestamp::fromDateTime(time)}});
    }
    // Writes a payment from customer "c1"; the screen counts its amount as money received
    // alongside the invoices' paid amounts.
    void paymentAt(const QString &id, const QDateTime &time, double amount, const QString &name)
    {
        setDocument(QStringLiteral("stores/%1/payments/%2").arg(kStore, id),
                    {{"customerId", "c1"},
                     {"customerName", name},
                     {"amount", amount},
                     {"createdAt", docdb::Timestamp::fromDateTime(time)}});
    }

    SalesHistoryScreen &open()
    {
        // The clock lambda reads the fixture's now on every call rather than copying it, so today
        // is whatever now holds when the screen asks.
        screen = std::make_unique<SalesHistoryScreen>(kStore, [this] { return now; });
        screen->resize(1000, 700);
        screen->show();
        return *screen;
    }

    QDateTime now = QDateTime(QDate(2026, 8, 9), QTime(10, 0));
    std::unique_ptr<SalesHistoryScreen> screen;
};

} // namespace

TEST_F(SalesHistoryScreenTest, ShowsTodayAndFollowsTheRangeAndTheLiveLists)
{
    // "old" falls on 7 August at 23:59, outside today's range, while "a" falls exactly at midnight
    // on 9 August, so the start of the day counts as inside it.
    saleAt("old", QDateTime(QDate(2026, 8, 7), QTime(23, 59)), 400, 400, "أمس");
    saleAt("a", QDateTime(QDate(2026, 8, 9), QTime(0, 0)), 1000, 1000, "");
    open();
    // One entry means only "a" was loaded: the sale from the day before is left out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->state().entries().size() == 1; }, 5000));
    EXPECT_EQ(withoutDirectionMarks(screen->fromButton()->text()),
              QStringLiteral("من: 2026-08-09"));
    EXPECT_EQ(withoutDirectionMarks(screen->toButton()->text()), QStringLiteral("إلى: 2026-08-09"));
    // The date must read left to right inside the Arabic label, which the direction marks stripped
    // above are there to ensure.
    for (QPushButton *button : {screen->fromButton(), screen->toButton()})
        EXPECT_TRUE(drawnLeftToRight(button->text(), QStringLiteral("2026-08-09"), button->font()));
    EXPECT_TRUE(screen->list()->isVisible());
    EXPECT_EQ(screen->state().entries().title(0), QStringLiteral("فاتورة بيع"));

    // This payment is written after the screen opened, so it only shows up if the list follows the
    // store live.
    paymentAt("p", QDateTime(QDate(2026, 8, 9), QTime(11, 0)), 250, "زهراء");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->list()->model()->rowCount() == 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->receivedCard()->countFinished(); }, 3000));
    // 1000 paid on the invoice plus the 250 payment gives 1,250.
    EXPECT_EQ(screen->receivedCard()->numberText(), QStringLiteral("1,250 د.ع"));

    // The argument true opens the picker for the from date.
    AppDialogFrame *picker = screen->pickDate(true);
    QCalendarWidget *calendar = calendarOf(picker);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 8, 9));
    EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 1));
    // The latest pickable day is the day after now, 10 August; the earliest is fixed at 1 January
    // 2024.
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 8, 10));
    EXPECT_EQ(calendar->locale().language(), QLocale::Arabic);
    // Picking 6 August closes the dialog and widens the range to 6–9 August, which now takes in
    // "old", "a" and "p": three entries.
    emit calendar->clicked(QDate(2026, 8, 6));
    EXPECT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) == nullptr; }, 3000));
    EXPECT_EQ(withoutDirectionMarks(screen->fromButton()->text()),
              QStringLiteral("من: 2026-08-06"));
    EXPECT_EQ(screen->state().entries().size(), 3);

    // The today button puts the range back to 9 August alone, dropping "old" again.
    QTest::mouseClick(screen->todayButton(), Qt::LeftButton);
    EXPECT_EQ(withoutDirectionMarks(screen->fromButton()->text()),
              QStringLiteral("من: 2026-08-09"));
    EXPECT_EQ(screen->state().entries().size(), 2);
}

TEST_F(SalesHistoryScreenTest, ACancelledPickChangesNothingAndAnEmptyRangeSaysSo)
{
    open();
    // The argument false opens the picker for the to date.
    AppDialogFrame *picker = screen->pickDate(false);
    ASSERT_NE(calendarOf(picker), nullptr);
    // Escape dismisses the picker without a choice, so the to date must stay 9 August.
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) == nullptr; }, 3000));
    EXPECT_EQ(withoutDirectionMarks(screen->toButton()->text()), QStringLiteral("إلى: 2026-08-09"));
    // No records exist in this test, so the card shows its empty text and the received total is
    // zero.
    EXPECT_TRUE(screen->emptyText()->isVisible());
    EXPECT_EQ(screen->emptyText()->text(), QStringLiteral("ما أكو عمليات بهذي الفترة"));
    EXPECT_EQ(screen->receivedCard()->numberText(), QStringLiteral("0 د.ع"));
}

// The page keeps clear of the window's edges and the sidebar, less so in a narrow window.
TEST_F(SalesHistoryScreenTest, ThePageKeepsClearOfTheWindowsEdges)
{
    open();
    // Each pair is a window width and the least margin expected at it: 26 pixels at 1000 wide, 16
    // at 650.
    for (const auto &[width, margin] : {std::pair{1000, 26}, std::pair{650, 16}}) {
        screen->resize(width, 700);
        // Processing events lets the layout apply the new size before positions are measured.
        QApplication::processEvents();
        const QRect from(screen->fromButton()->mapTo(screen.get(), QPoint(0, 0)),
                         screen->fromButton()->size());
        QWidget *body = screen->emptyText(); // no records: the card shows its empty text
        ASSERT_TRUE(body->isVisible());
        const QRect list(body->mapTo(screen.get(), QPoint(0, 0)), body->size());
        EXPECT_GE(from.top(), margin) << width;
        // QRect::right() is left plus width minus one, hence the width − 1 − margin bound; the
        // bottom check uses 700 − 1 the same way.
        EXPECT_LE(from.right(), width - 1 - margin) << width;
        EXPECT_GE(list.left(), margin) << width;
        EXPECT_LE(list.bottom(), 700 - 1 - margin) << width;
    }
}
