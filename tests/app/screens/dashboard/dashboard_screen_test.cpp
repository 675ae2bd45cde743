/*
 * Checks the dashboard screen on the fixture's shop: card widths and pairing at set window widths,
 * where each card and the new-sale button navigate, the employee's locked profit card, the
 * net-debt colour as deliveries arrive, opening rows of today's feed and passing the wheel to the
 * page, the caps on list cards, and a checkout through the service reaching the figures. Records
 * are written through the fixture's helpers before or after opening the screen. Later deliveries
 * are awaited with qWaitFor on the screen's figures or widgets. Navigation is read from the
 * navigations and focusIds lists that openDashboard's callback fills.
 */
#include "app/screens/dashboard/dashboard_body.h"
#include "app/screens/dashboard/debtors_card.h"
#include "app/screens/dashboard/kpi_card_flow.h"
#include "app/screens/dashboard/low_stock_card.h"
#include "app/screens/dashboard/todays_feed_view.h"
#include "app/screens/dashboard/todays_invoices_card.h"
#include "app/screens/shell/section_key.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/animated_line_chart.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/card_pair.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kpi_card.h"
#include "app/widgets/line_chart_card.h"
#include "app/widgets/number_text.h"
#include "app/widgets/payment_mix_card.h"
#include "app/widgets/top_products_card.h"
#include "tests/app/screens/dashboard/dashboard_shop_fixture.h"
#include "tests/support/visual_order.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>
#include <functional>

namespace zelvanor::testing {
namespace {

using DashboardScreenTest = DashboardShopTest;

// Gathers the text of every QLabel anywhere under root, in findChildren order, so dialog content
// can be searched with contains regardless of nesting.
QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// 700 px is the lowest window width that still gives the fixed wide card; one pixel less switches
// every card to the full content width.
TEST_F(DashboardScreenTest, FigureCardsAre250PxWideFrom700PxAndFullWidthBelow)
{
    auto screen = openDashboard(true, 700);
    for (KpiCard *card : screen->body()->kpis().cards())
        EXPECT_EQ(card->width(), KpiCardFlow::kWideCard) << card->options().title.toStdString();
    // Two a line, right to left, tops in line although only the first has a hint under it.
    const QList<KpiCard *> wide = screen->body()->kpis().quickLook()->cards();
    // wide[0] sits right of wide[1] because the layout runs right to left, and wide[2] on a lower
    // line shows two cards per line.
    EXPECT_EQ(wide[0]->y(), wide[1]->y());
    EXPECT_GT(wide[0]->x(), wide[1]->x());
    EXPECT_GT(wide[2]->y(), wide[0]->y());

    // Events are processed after the resize so the flow lays out again before widths are read; 699
    // - 2 * kMargin is the content width left between both margins.
    screen->resize(699, 900);
    QCoreApplication::processEvents();
    for (KpiCard *card : screen->body()->kpis().cards())
        EXPECT_EQ(card->width(), 699 - 2 * DashboardScreen::kMargin);
    // One card per line.
    const QList<KpiCard *> cards = screen->body()->kpis().quickLook()->cards();
    EXPECT_GT(cards[1]->y(), cards[0]->y());
}

TEST_F(DashboardScreenTest, ChartAndPaymentsSideBySideOnlyAbove820PxOfContent)
{
    // A window of 820 plus both margins leaves exactly 820 px of content, which is still too
    // narrow: the pair must stack, the second card at least kGap below the first.
    auto screen = openDashboard(true, 820 + 2 * DashboardScreen::kMargin);
    CardPair *pair = screen->body()->salesPair();
    EXPECT_EQ(pair->width(), 820);
    EXPECT_FALSE(pair->sideBySide());
    EXPECT_GE(pair->second()->y(), pair->first()->geometry().bottom() + CardPair::kGap);

    // One pixel more, 821 px of content, is enough for the chart and payments to share a line with
    // equal tops and heights.
    screen->resize(821 + 2 * DashboardScreen::kMargin, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(pair->width(), 821);
    ASSERT_TRUE(pair->sideBySide());
    QWidget *chart = pair->first();
    QWidget *payments = pair->second();
    EXPECT_EQ(chart, screen->body()->chartCard());
    EXPECT_EQ(chart->y(), payments->y());
    EXPECT_EQ(chart->height(), payments->height());
    EXPECT_GT(chart->x(), payments->x()) << "the chart at the start side, right to left";
    // The chart takes about 16 parts of the width to the payments' 10, within 0.02 of that ratio.
    EXPECT_NEAR(double(chart->width()) / payments->width(), 16.0 / 10.0, 0.02);
}

TEST_F(DashboardScreenTest, EachCardAndTheNewSaleButtonLeadToTheirSection)
{
    auto screen = openDashboard(true);
    const QList<KpiCard *> cards = screen->body()->kpis().cards();
    // Each of the twelve cards is clicked once in order; comparing the whole list proves each
    // click navigated exactly once, in the sections listed below in card order.
    for (KpiCard *card : cards)
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    const QStringList expected = {
        SectionKey::inventory, SectionKey::reports, SectionKey::reports,      SectionKey::debts,
        SectionKey::expenses,  SectionKey::reports, SectionKey::salesHistory, SectionKey::inventory,
        SectionKey::inventory, SectionKey::debts,   SectionKey::debts,        SectionKey::debts,
    };
    EXPECT_EQ(navigations, expected);
    // Cleared so the button's navigation is checked alone.
    navigations.clear();
    screen->body()->newSaleButton()->click();
    EXPECT_EQ(navigations, QStringList{SectionKey::sales});
    EXPECT_TRUE(focusIds.isEmpty()) << "the dashboard never asks for a record";
}

// A sale of 1000 today gives the manager a positive profit, so the employee's zero below comes
// from the lock and not from an empty day.
TEST_F(DashboardScreenTest, AnEmployeeSeesTheDailyProfitLockedAndItsTapDoesNothing)
{
    addSale(1000, todayAt(10));
    auto screen = openDashboard(false);
    // Index 5 of the card list is the daily profit card; its title is checked to be sure of the
    // index.
    KpiCard *profit = screen->body()->kpis().cards()[5];
    EXPECT_EQ(profit->options().title, QStringLiteral("صافي الربح اليومي"));
    EXPECT_TRUE(profit->options().locked);
    EXPECT_EQ(profit->options().lockedLabel, QStringLiteral("خاص بالمدير"));
    // Clicking the locked card must add no navigation.
    QTest::mouseClick(profit, Qt::LeftButton, {}, profit->rect().center());
    EXPECT_TRUE(navigations.isEmpty());
    for (KpiCard *card : screen->body()->kpis().cards())
        EXPECT_EQ(card->options().locked, card == profit);
    // Nothing under the veil to read through its blur.
    ASSERT_TRUE(QTest::qWaitFor([&] { return profit->countFinished(); }, 5000));
    // Once the count animation ends the locked card shows the text for 0 and a change of 0, so the
    // real profit is never drawn under the veil.
    EXPECT_EQ(profit->numberText(), KpiCard::numberTextFor(0, false, currencySuffix()));
    EXPECT_EQ(profit->options().changePct, 0.0);

    auto manager = openDashboard(true);
    KpiCard *open = manager->body()->kpis().cards()[5];
    EXPECT_FALSE(open->options().locked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open->countFinished(); }, 5000));
    // The manager's unlocked card shows todayProfit rounded to a whole number, and its click
    // navigates to reports.
    EXPECT_EQ(open->numberText(),
              KpiCard::numberTextFor(qint64(std::llround(manager->figures()->todayProfit)), false,
                                     currencySuffix()));
    EXPECT_GT(manager->figures()->todayProfit, 0);
    QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
    EXPECT_EQ(navigations, QStringList{SectionKey::reports});
}

// The net-debt card turns rose only while more debt was given today than paid back; each step
// arrives as a new delivery on the same dashboard.
TEST_F(DashboardScreenTest, TheNetDebtCardIsTealUnlessMoreDebtWasGivenThanPaid)
{
    addPayment(QStringLiteral("سعد"), 60, todayAt(9));
    auto screen = openDashboard(true);
    const AppPalette &p = AppTheme::of(screen.get());
    // Cards 2 and 3 are today's received money and today's net debt.
    KpiCard *received = screen->body()->kpis().cards()[2];
    KpiCard *netDebt = screen->body()->kpis().cards()[3];
    ASSERT_EQ(netDebt->options().title, QStringLiteral("صافي الديون اليوم"));
    // Each step optionally writes a record, then gives the expected received total, net debt and
    // icon colour after that write.
    struct Step
    {
        std::function<void()> write;
        double received, netDebt;
        QColor color;
    };
    // Worked through: the 60 payment alone gives received 60 and net -60; a sale of 100 with 40
    // paid adds 40 received and 60 of credit, so net 60 - 60 = 0, still teal; a sale of 50 with
    // nothing paid raises credit to 110, net 110 - 60 = 50 above zero, so rose.
    const Step steps[] = {
        {nullptr, 60, -60, p.success},                                  // a payment, no sale
        {[this] { addSale(100, todayAt(10), 40); }, 100, 0, p.success}, // credit 60 = paid 60
        {[this] { addSale(50, todayAt(11), 0); }, 100, 50, p.danger},   // credit 110 > paid 60
    };
    for (const Step &step : steps) {
        // The invoice count before the write lets the wait know the new sale has arrived; a step
        // with no write passes the wait at once.
        const qsizetype before = screen->figures()->lists().invoices.size();
        if (step.write)
            step.write();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !step.write || screen->figures()->lists().invoices.size() > before; },
            5000));
        EXPECT_EQ(received->options().value, step.received);
        EXPECT_EQ(netDebt->options().value, step.netDebt);
        EXPECT_EQ(netDebt->options().iconColor, step.color) << step.netDebt;
        // The tint is expected to be derived from the same colour through tintOf.
        EXPECT_EQ(netDebt->options().tint, tintOf(step.color)) << step.netDebt;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return netDebt->countFinished(); }, 5000));
    // After the last step the counted number settles on the final net debt of 50.
    EXPECT_EQ(netDebt->numberText(), KpiCard::numberTextFor(50, false, currencySuffix()));
}

TEST_F(DashboardScreenTest, AnInvoiceRowOpensAndClosesItsLines)
{
    Invoice invoice;
    // Total 9000 equals 4000 × 2 plus 1000 × 1, and it is paid in full, so the row shows the cash
    // pill and the full amount.
    invoice.total = 9000;
    invoice.paidAmount = 9000;
    invoice.items = {{QStringLiteral("p1"), QStringLiteral("راوتر"), 4000, 3000, 2},
                     {QStringLiteral("p2"), QStringLiteral("كيبل"), 1000, 500, 1}};
    addInvoice(invoice, todayAt(13, 7));
    auto screen = openDashboard(true);
    TodaysFeedView *feed = screen->body()->invoicesCard()->view();
    ASSERT_EQ(feed->feed().rowCount(), 1);
    const TodaysFeedModel::Row row = feed->feed().row(0);
    ASSERT_NE(row.invoice, nullptr);
    // 13:07 is shown in twelve-hour form as 01:07 followed by a suffix.
    EXPECT_EQ(row.time, QStringLiteral("01:07 م"));
    EXPECT_EQ(row.tile, QStringLiteral("ن"));
    EXPECT_EQ(row.name, QStringLiteral("زبون كاش"));
    EXPECT_EQ(row.subline, QStringLiteral("- · 2 صنف"));
    EXPECT_EQ(row.pill, QStringLiteral("نقد"));
    EXPECT_EQ(row.amount, QStringLiteral("9000 د.ع"));
    QStringList details;
    for (const TodaysFeedModel::DetailLine &line : TodaysFeedModel::detailLinesOf(*row.invoice))
        details.append(line.what + QLatin1Char(' ') + line.amount);
    // Each detail line's amount is the item price times its quantity: 4000 × 2 = 8000 for the
    // first.
    EXPECT_EQ(details, (QStringList{QStringLiteral("راوتر × 2 8000 د.ع"),
                                    QStringLiteral("كيبل × 1 1000 د.ع")}));

    // Taken before any tap; closing must bring the feed back to exactly this height.
    const int closedHeight = feed->height();
    const auto tap = [&](int at) {
        QTest::mouseClick(feed->viewport(), Qt::LeftButton, {}, feed->lineRect(at).center());
    };
    EXPECT_FALSE(feed->feed().row(0).expanded);
    EXPECT_FALSE(feed->detailsShown(0));
    tap(0);
    EXPECT_TRUE(feed->feed().row(0).expanded);
    EXPECT_TRUE(feed->detailsShown(0));
    EXPECT_GT(feed->height(), closedHeight) << "the lines open under the row";
    // The opened row's visual rect grows past its line rect to hold the detail lines.
    EXPECT_GT(feed->visualRect(feed->model()->index(0, 0)).height(), feed->lineRect(0).height());
    tap(0);
    EXPECT_FALSE(feed->feed().row(0).expanded);
    // Closing clears expanded at once, but the details stay shown while they fade, and only then
    // does the height fall back.
    EXPECT_TRUE(feed->detailsShown(0)) << "the lines fade out first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !feed->detailsShown(0); }, 2000))
        << "the lines fade out, then go";
    EXPECT_EQ(feed->height(), closedHeight);

    // A new delivery keeps the row and its state.
    tap(0);
    // The 14:00 sale is newer, so it takes row 0 and pushes the 13:07 invoice to row 1; expanded
    // follows the row id, not its index.
    addSale(50, todayAt(14));
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->feed().rowCount() == 2; }, 5000));
    EXPECT_EQ(feed->feed().row(1).id, row.id);
    EXPECT_TRUE(feed->feed().row(1).expanded);
    EXPECT_FALSE(feed->feed().row(0).expanded);
    EXPECT_TRUE(feed->detailsShown(1));
}

// The feed is as tall as its rows: the dashboard's column scrolls over it, never the list
// inside it.
TEST_F(DashboardScreenTest, TheFeedIsAsTallAsItsRowsAndLeavesTheWheelToTheColumn)
{
    // Thirty sales at 08:00 to 08:29 make the feed far taller than the window.
    for (int i = 0; i < 30; ++i)
        addSale(100 + i, todayAt(8, i));
    auto screen = openDashboard(true, 1280);
    TodaysFeedView *feed = screen->body()->invoicesCard()->view();
    ASSERT_EQ(feed->feed().rowCount(), 30);
    // The feed is sized to its content, so its own scroll bar has no range, while the page has
    // plenty.
    EXPECT_EQ(feed->height(), feed->contentHeight());
    EXPECT_EQ(feed->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(screen->scrollArea()->verticalScrollBar()->maximum(), feed->height() / 2);
    // Left unaccepted, the window system hands the wheel on to the scrolling column.
    const QPoint at = feed->lineRect(2).center();
    // An angle delta of -120 on y is one wheel notch turned downward.
    QWheelEvent wheel(at, feed->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // Sent straight to the viewport, the event must come back unaccepted and the feed must not
    // move.
    QCoreApplication::sendEvent(feed->viewport(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(feed->verticalScrollBar()->value(), 0);
}

// A wheel turned over today's feed, delivered to the window as the window system delivers it:
// the widget under the pointer (the feed's viewport) gets it first, and the page scrolls.
TEST_F(DashboardScreenTest, AWheelOverTheFeedScrollsThePage)
{
    for (int i = 0; i < 30; ++i)
        addSale(100 + i, todayAt(8, i));
    auto screen = openDashboard(true, 1280);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    TodaysFeedView *feed = screen->body()->invoicesCard()->view();
    QScrollBar *page = screen->scrollArea()->verticalScrollBar();
    // The feed's top rows in the middle of the page's view, with room left to scroll.
    const int feedTop = feed->mapTo(screen->scrollArea()->widget(), QPoint(0, 0)).y();
    page->setValue(feedTop - screen->scrollArea()->viewport()->height() / 2);
    ASSERT_LT(page->value(), page->maximum());
    const int before = page->value();

    const QPoint inFeed = feed->lineRect(2).center();
    const QPoint inWindow = feed->viewport()->mapTo(screen.get(), inFeed);
    // Hit testing must land on the feed's viewport, so the wheel is delivered there first.
    ASSERT_EQ(screen->childAt(inWindow), feed->viewport());
    for (int turn = 0; turn < 2; ++turn) {
        QWheelEvent wheel(inWindow, screen->mapToGlobal(inWindow), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        // Marked spontaneous and sent to the window handle, the wheel travels the same path as one
        // from the window system, including being handed to parents when left unaccepted.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(screen->windowHandle(), &wheel);
    }
    // The page scrolled down while the feed stayed at 0.
    EXPECT_GT(page->value(), before);
    EXPECT_EQ(feed->verticalScrollBar()->value(), 0);
}

TEST_F(DashboardScreenTest, APaymentRowOpensItsDetailsWithTheCreditSalesOfThatName)
{
    // The one name has two credit sales (500 with 100 paid, 800 with nothing paid); the fully paid
    // sale and the sale to a different name are not debts of that name.
    addSale(500, now().addDays(-3), 100, QStringLiteral("سعد"), QStringLiteral("0770"),
            QStringLiteral("شاحن"));
    addSale(800, now().addDays(-10), 0, QStringLiteral("سعد"), QStringLiteral("0771"),
            QStringLiteral("راوتر"));
    addSale(300, now().addDays(-1), 300, QStringLiteral("سعد")); // paid in full: no debt
    addSale(900, now().addDays(-2), 0, QStringLiteral("سعدون")); // another name
    addPayment(QStringLiteral("سعد"), 250, todayAt(11, 30));
    // A payment with an empty name; it becomes the second feed row and gets a generic name.
    addPayment(QString(), 40, todayAt(9));
    auto screen = openDashboard(true);
    TodaysFeedView *feed = screen->body()->invoicesCard()->view();
    // No sale is from today, so the feed holds only the two payments, the 11:30 one first as the
    // newer.
    ASSERT_EQ(feed->feed().rowCount(), 2);
    ASSERT_NE(feed->feed().row(0).payment, nullptr);
    EXPECT_EQ(feed->feed().row(0).name, QStringLiteral("سعد"));
    EXPECT_EQ(feed->feed().row(0).amount, QStringLiteral("250 د.ع"));
    const auto tap = [&](int at) {
        QTest::mouseClick(feed->viewport(), Qt::LeftButton, {}, feed->lineRect(at).center());
    };

    tap(0);
    AppDialogFrame *dialog = topDialogOf(screen.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("تفاصيل دين - سعد"));
    const QStringList texts = labelTexts(dialog);
    EXPECT_TRUE(texts.contains(QStringLiteral("سدد 250 د.ع")));
    // The payment's date, then its time, read right to left.
    const QString paidDate = todayAt(11, 30).date().toString(Qt::ISODate);
    // Expected as the ISO date, a separator, then the time in twelve-hour form.
    const QString paidAt = paidDate + QStringLiteral(" · 11:30 ص");
    ASSERT_TRUE(texts.contains(paidAt));
    const QFont paidFont = dialog->findChild<QLabel *>()->font();
    // The date's digits must draw left to right, and the date must draw right of the time, so it
    // reads first in right-to-left order.
    EXPECT_TRUE(drawnLeftToRight(paidAt, paidDate, paidFont));
    EXPECT_GT(drawnX(paidAt, 1, paidFont),
              drawnX(paidAt, int(paidAt.indexOf("11:30")) + 1, paidFont));
    QStringList sales;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        const QString text = label->text();
        if (!text.startsWith(QStringLiteral("أخذ بتاريخ ")))
            continue;
        sales.append(withoutDirectionMarks(text));
        // Read right to left: the date, in its written order, then the time.
        const QString date = withoutDirectionMarks(text).mid(11, 10);
        EXPECT_TRUE(drawnLeftToRight(text, date, label->font())) << text.toStdString();
        // Both sales are at now(), 15:00, shown as 03:00; the date must draw right of that time.
        EXPECT_GT(drawnX(text, int(text.indexOf(date)), label->font()),
                  drawnX(text, int(text.indexOf(QStringLiteral("03:00"))), label->font()))
            << text.toStdString();
    }
    const auto when = [](const QDateTime &t) {
        return QStringLiteral("أخذ بتاريخ ") + t.date().toString(Qt::ISODate) +
               QStringLiteral(" · ") + QStringLiteral("03:00 م");
    };
    // Only the two credit sales of that name, the one from ten days ago before the one from three
    // days ago.
    EXPECT_EQ(sales, (QStringList{when(now().addDays(-10)), when(now().addDays(-3))}))
        << "the credit sales of that name, oldest first";
    EXPECT_TRUE(texts.contains(QStringLiteral("شاحن × 1")));
    // Closed so the next tap opens a fresh dialog.
    dialog->reject();

    ASSERT_NE(feed->feed().row(1).payment, nullptr);
    EXPECT_EQ(feed->feed().row(1).name, QStringLiteral("زبون"));
    // The nameless payment matches no credit sales, so its dialog shows the no-invoices text.
    tap(1);
    dialog = topDialogOf(screen.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("تفاصيل دين - زبون"));
    EXPECT_TRUE(
        labelTexts(dialog).contains(QStringLiteral("ما أكو فواتير دين مسجلة على هذا الزبون")));
    dialog->reject();
}

TEST_F(DashboardScreenTest, ListCardsShowEightLowStockAndFourDebtorsWhileTheCardsCountAll)
{
    // Quantities i % 4 - 1 run -1, 0, 1, 2, repeating, all under the reorder level 3, so all nine
    // are low; the tenth, at 50, is not.
    for (int i = 0; i < 9; ++i)
        addProduct(QStringLiteral("منتج %1").arg(i), 1000, i % 4 - 1);
    addProduct(QStringLiteral("متوفر"), 1000, 50);
    // Debts 1000 to 5000; the fifth customer has no name and the largest debt.
    for (int i = 0; i < 5; ++i)
        addCustomer(i == 4 ? QString() : QStringLiteral("زبون %1").arg(i), QString(),
                    1000 * (i + 1));
    auto screen = openDashboard(true);
    DashboardBody *body = screen->body();
    EXPECT_EQ(body->lowStockCard()->shownLines().size(), LowStockCard::kShown);
    EXPECT_EQ(body->debtorsCard()->shownLines().size(), DebtorsCard::kShown);
    EXPECT_EQ(body->debtorsCard()->shownLines().first(), QStringLiteral("؟  5000 د.ع"))
        << "the largest debt first; no name shows ؟";
    const QList<KpiCard *> cards = body->kpis().cards();
    // The cards count every low product, all ten products and all five debtors, although the list
    // cards show only kShown lines.
    EXPECT_EQ(cards[0]->options().value, 9);  // low-stock count
    EXPECT_EQ(cards[7]->options().value, 10); // products
    EXPECT_EQ(cards[10]->options().value, 5); // debtors
    // The live list is newest first: the first product written is the ninth, left out.
    EXPECT_EQ(body->lowStockCard()->shownLines().first(), QStringLiteral("باقي -1 منتج 8"));
    EXPECT_FALSE(body->lowStockCard()->shownLines().contains(QStringLiteral("باقي -1 منتج 0")));
}

// Each delivery recomputes the figures; the stock alerts and the debtors are built again only
// when what they show changes.
TEST_F(DashboardScreenTest, TheAlertAndDebtorRowsStayUntilWhatTheyShowChanges)
{
    // The fixture's counter makes this first product p1, the id overwritten below.
    addProduct(QStringLiteral("قليل"), 1000, 1); // p1
    addProduct(QStringLiteral("متوفر"), 1000, 50);
    addCustomer(QStringLiteral("سعد"), QStringLiteral("0770"), 5000);
    auto screen = openDashboard(true);
    DashboardBody *body = screen->body();
    // QPointer turns null when its label is deleted, so a rebuilt row shows up as a null pointer.
    auto rowsOf = [](QWidget *card) {
        QList<QPointer<ElidedLabel>> rows;
        for (ElidedLabel *label : card->findChildren<ElidedLabel *>())
            rows.append(label);
        return rows;
    };
    const QList<QPointer<ElidedLabel>> alerts = rowsOf(body->lowStockCard());
    const QList<QPointer<ElidedLabel>> debtors = rowsOf(body->debtorsCard());
    ASSERT_EQ(alerts.size(), 1);
    ASSERT_EQ(debtors.size(), 1);

    // A sale changes the figures but neither stock nor debts, so both rows must survive.
    addSale(700, todayAt(9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->figures()->todaySales == 700; }, 5000));
    EXPECT_TRUE(alerts.first() && debtors.first()) << "rebuilt with nothing to change";

    Product less;
    less.name = QStringLiteral("قليل");
    less.category = QStringLiteral("other");
    less.price = 1000;
    less.quantity = 0;
    less.reorderLevel = 3;
    // Overwriting p1 with quantity 0 changes its alert text, so only the alert rows are rebuilt
    // and the debtor row stays.
    setDoc(QStringLiteral("stores/s1/products/p1"), less.toDoc());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return body->lowStockCard()->shownLines() == QStringList{QStringLiteral("باقي 0 قليل")};
        },
        5000));
    EXPECT_FALSE(alerts.first());
    EXPECT_TRUE(debtors.first());
}

TEST_F(DashboardScreenTest, AnEmptyShopShowsTheCardsEmptyTexts)
{
    auto screen = openDashboard(true);
    DashboardBody *body = screen->body();
    EXPECT_TRUE(body->topProductsCard()->showsEmptyText());
    EXPECT_TRUE(body->lowStockCard()->showsEmptyText());
    EXPECT_TRUE(body->debtorsCard()->showsEmptyText());
    EXPECT_TRUE(body->invoicesCard()->showsEmptyText());
    // With no sales all four payment shares read 0%.
    EXPECT_EQ(body->paymentsCard()->shareTexts(), QStringList(4, QStringLiteral("0%")));
}

TEST_F(DashboardScreenTest, ASaleCommittedThroughTheServiceReachesTheFigures)
{
    addProduct(QStringLiteral("راوتر"), 100, 10); // p1, the line sold below
    addExpense(2500, todayAt(8));
    // The real clock runs, so the service's checkout time counts as today.
    auto screen = openDashboard(true, 1280, false);
    EXPECT_EQ(screen->figures()->todaySales, 0);
    const StoreDataService service(QStringLiteral("s1"));
    // One line of p1 at 100 with cost 60; total 100, 40 paid in cash, leaving 60 owed by the named
    // customer.
    run(service.checkout({{QStringLiteral("p1"), QStringLiteral("راوتر"), 100, 60, 1}}, 100, 40,
                         PaymentMethod::cash, QStringLiteral("سعد"), QStringLiteral("0770"),
                         QStringLiteral("علي")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->figures()->todaySales == 100; }, 5000));
    DashboardBody *body = screen->body();
    // The 40 paid in cash fills the first share and the 60 left unpaid the fourth, which also
    // shows 60 as its amount.
    EXPECT_EQ(body->paymentsCard()->shareTexts(), (QStringList{"40%", "0%", "0%", "60%"}));
    EXPECT_EQ(body->paymentsCard()->amountTexts()[3], QStringLiteral("60 د.ع"));
    EXPECT_EQ(body->topProductsCard()->rowTexts(),
              (QList<QStringList>{
                  {QStringLiteral("1"), QStringLiteral("راوتر"), QStringLiteral("100 د.ع")}}));
    EXPECT_EQ(screen->figures()->expensesToday, 2500);
    // The chart's last point is today's sales of 100.
    EXPECT_EQ(body->chartCard()->chart()->values().last(), 100);
}

} // namespace
} // namespace zelvanor::testing
