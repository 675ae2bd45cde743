/*
 * Drives the sales screen through Qt Test input against a shop from the SalesShopTest fixture,
 * then checks what the screen shows. Products are added through the fixture's service, and each
 * test waits until they reach the catalogue model. Tiles are tapped by clicking their rectangle in
 * the grid, and text goes into fields one key at a time. A width of 1100 shows the cart as a side
 * panel; 640 hides it behind a cart button that opens a sheet. Results are read from the cart
 * panel, the sheet, visible dialogs, toasts, the receipt and the database.
 */
#include "app/screens/sales/cart_panel.h"
#include "app/screens/sales/cart_sheet.h"
#include "app/screens/sales/catalogue_area.h"
#include "app/screens/sales/catalogue_grid_view.h"
#include "app/screens/sales/catalogue_model.h"
#include "app/screens/sales/checkout_options_dialog.h"
#include "app/screens/sales/customer_field.h"
#include "app/screens/sales/out_of_stock_dialog.h"
#include "app/screens/sales/receipt_modal.h"
#include "app/screens/sales/sales_screen.h"
#include "app/screens/sales/sales_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "tests/app/screens/sales/sales_shop_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace zelvanor;
using namespace zelvanor::sales;

namespace {

// Set ZELVANOR_SHOTS_DIR to keep pictures of the screen's states (never part of a run's result).
void shoot(QWidget *window, const char *name)
{
    // When the variable is unset the function returns before any waiting, so ordinary runs do not
    // pay the 450 ms delay.
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    // Pending layout and paint events are flushed before the wait, so the grab shows the latest
    // state.
    QApplication::processEvents();
    QTest::qWait(450); // let the entrance and pop-in animations settle for the picture
    // A name such as "wide" is saved as <dir>/sales-wide.png.
    window->grab().save(dir + QStringLiteral("/sales-%1.png").arg(QLatin1String(name)));
}

// Sends each character as its own key click with Key_unknown and the character as text, so the
// field's handlers run after every letter as they would for typing. It inserts at the cursor and
// never clears the field, so callers select all first to replace a value such as the received "0".
void typeText(QWidget *field, const QString &text)
{
    field->setFocus();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class SalesScreenTest : public zelvanor::testing::SalesShopTest
{
protected:
    void SetUp() override
    {
        // The base SetUp installs the backend and services first, so they exist before the screen
        // is built.
        SalesShopTest::SetUp();
        // The dark palette is applied only when pictures are being kept.
        if (qEnvironmentVariableIsSet("ZELVANOR_SHOTS_DIR"))
            AppTheme::applyTo(*qApp, AppPalette::dark());
        screen = std::make_unique<SalesScreen>(kStore, QStringLiteral("سارة"),
                                               QStringLiteral("متجر النور"));
        // 1100 wide gives the layout with the side panel; tests that resize to 640 get the compact
        // layout with the cart button.
        screen->resize(1100, 720);
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the services and backend it used still exist, and
        // only then is the fixture torn down.
        screen.reset();
        SalesShopTest::TearDown();
    }

    CatalogueArea *catalogue() const { return screen->catalogue(); }
    // A linear scan of the model rows. Products reach the model from a live list, so callers poll
    // this inside qWaitFor.
    bool gridShows(const QString &id) const
    {
        CatalogueModel *model = catalogue()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->product(row).id == id)
                return true;
        }
        return false;
    }
    // scrollTo brings the tile into the viewport first; without it, tiles below the fold (as with
    // 30 products) would have a visual rect outside the viewport, and the click would miss.
    void tapTile(const QString &id)
    {
        CatalogueModel *model = catalogue()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->product(row).id != id)
                continue;
            CatalogueGridView *grid = catalogue()->grid();
            const QModelIndex index = model->index(row, 0);
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(index).center());
            return;
        }
        // A non-fatal failure: the test goes on, but its later checks on the cart are expected to
        // fail.
        ADD_FAILURE() << "no tile for " << id.toStdString();
    }
    // The screen shown with one `product` in the cart for the customer "علي", "0770".
    CartPanel *cartFor(const QString &product)
    {
        screen->show();
        // Returns null if the product never reaches the grid, so callers must ASSERT_NE on the
        // result.
        if (!QTest::qWaitFor([&] { return gridShows(product); }))
            return nullptr;
        tapTile(product);
        // At the default 1100 width, the side panel is the cart that receives the tap.
        CartPanel *panel = screen->sidePanel();
        fillCustomer(panel, QStringLiteral("علي"), QStringLiteral("0770"));
        return panel;
    }
    // The checkout button, then "حفظ وأغلق" in the dialog it opens.
    void checkOutSaving(CartPanel *panel)
    {
        panel->checkoutButton()->click();
        // A fatal assertion inside a void helper returns only from the helper, so the calling test
        // keeps running after it.
        CheckoutOptionsDialog *options = shown<CheckoutOptionsDialog>();
        ASSERT_NE(options, nullptr);
        options->saveButton()->click();
    }
    // A narrow window with one router in the cart, and the cart sheet opened on it.
    CartSheet *openSheetWithARouter()
    {
        const QString router = addProduct(QStringLiteral("راوتر"), 2500, 3);
        // The window is made narrow before it is shown, so the screen starts in the compact layout
        // with the cart button.
        screen->resize(640, 720);
        screen->show();
        if (!QTest::qWaitFor([&] { return gridShows(router); }))
            return nullptr;
        tapTile(router);
        // openSheet() is null when no sheet opened, which the caller's ASSERT_TRUE catches.
        screen->cartFab()->click();
        return screen->openSheet();
    }
    template<class T> T *shown() const
    {
        // findChildren searches all descendants of the window, so dialogs parented anywhere under
        // it are found. Hidden ones are skipped, and null means none of type T is visible.
        for (T *w : screen->window()->findChildren<T *>()) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    QStringList toasts() const
    {
        QStringList messages;
        // Collects every toast under the window, whether or not it is visible.
        for (AppToast *toast : screen->window()->findChildren<AppToast *>())
            messages << toast->message();
        return messages;
    }
    void fillCustomer(CartPanel *panel, const QString &name, const QString &phone)
    {
        typeText(panel->nameField(), name);
        typeText(panel->phoneField(), phone);
    }

    std::unique_ptr<SalesScreen> screen;
};

} // namespace

TEST_F(SalesScreenTest, LoadingThenTheEmptyNoteThenTheGrid)
{
    // Page 0 is the loading state before anything is delivered, 1 the empty note, and 2 the grid.
    EXPECT_EQ(catalogue()->shownPage(), 0); // nothing delivered yet
    screen->show();
    // The empty product list arrives after show, which switches to page 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogue()->shownPage() == 1; }));
    const QString id = addProduct(QStringLiteral("راوتر"), 2500, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(id); }));
    EXPECT_EQ(catalogue()->shownPage(), 2);
    // A filter that matches no product sends the area back to page 1 even though the catalogue
    // holds products.
    typeText(catalogue()->searchField(), QStringLiteral("xyz"));
    EXPECT_EQ(catalogue()->shownPage(), 1); // nothing matches
}

// A long catalogue scrolls with the thin bar of the other pages, not the platform's bar with arrows.
TEST_F(SalesScreenTest, ALongCatalogueScrollsWithTheThinBar)
{
    QStringList ids;
    // Thirty products are more than fit in 720 pixels of height, so the grid must scroll.
    for (int i = 0; i < 30; ++i)
        ids << addProduct(QStringLiteral("منتج %1").arg(i), 1000, 5);
    screen->show();
    // Waiting for both the first and the last product ensures the whole list has been delivered
    // before the bar is measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(ids.last()) && gridShows(ids.first()); }));
    QScrollBar *bar = catalogue()->grid()->verticalScrollBar();
    // The bar's range is set only after layout, so the test waits until it is visible with a
    // nonzero maximum.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0; }));
    EXPECT_LE(bar->width(), 8);
}

TEST_F(SalesScreenTest, TilesFillTheCartAndAnOutOfStockTileOffersARestock)
{
    // The router has a stock of 3, and the modem has a stock of 0, so tapping the modem cannot add
    // it to the cart.
    const QString router = addProduct(QStringLiteral("راوتر تي بي لنك"), 2500, 3);
    const QString modem = addProduct(QStringLiteral("مودم هواوي"), 2500.75, 0);
    // Nine extra products in another category, with quantities 0 to 8 and prices 1000 to 3000 in
    // steps of 250.
    for (int i = 0; i < 9; ++i)
        addProduct(QStringLiteral("منتج %1").arg(i), 1000 + i * 250, i, QStringLiteral("اخرى"));
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(router) && gridShows(modem); }));
    tapTile(router);
    // A second tap on the same tile raises its quantity rather than adding a line: 2 × 2500 = 5000
    // in the total.
    tapTile(router);
    CartPanel *panel = screen->sidePanel();
    EXPECT_EQ(panel->countPill()->text(), QStringLiteral("2 صنف"));
    EXPECT_EQ(panel->totalValue()->text(), QStringLiteral("5000 د.ع"));
    shoot(screen.get(), "wide");

    // The out-of-stock tile opens a dialog instead of adding to the cart, which still has just the
    // router line.
    tapTile(modem);
    OutOfStockDialog *outOfStock = shown<OutOfStockDialog>();
    ASSERT_NE(outOfStock, nullptr);
    EXPECT_EQ(screen->state().cart().size(), 1);
    shoot(screen.get(), "out-of-stock");
    outOfStock->restockButton()->click();
    AppDialogFrame *restock = shown<AppDialogFrame>();
    ASSERT_NE(restock, nullptr);
    EXPECT_EQ(restock->title(), QStringLiteral("تعبئة مودم هواوي"));
    const QList<AppDialogField *> fields = restock->findChildren<AppDialogField *>();
    ASSERT_EQ(fields.size(), 3);
    // Field defaults: a quantity of 10, then the fixture's price / 2 = 2500.75 / 2 = 1250.375
    // shown as 1250, then the price 2500.75 shown as 2501.
    EXPECT_EQ(fields[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(fields[1]->text(), QStringLiteral("1250"));
    EXPECT_EQ(fields[2]->text(), QStringLiteral("2501")); // no decimals
    shoot(screen.get(), "restock");

    fields[0]->setText(QStringLiteral("2.5")); // not an integer: stays open, says why
    auto *actions = restock->findChild<AppDialogActions *>();
    // The primary button validates the fields first. A quantity that is not whole sets the field's
    // error and leaves the dialog open.
    actions->primaryButton()->click();
    EXPECT_EQ(fields[0]->errorText(), QStringLiteral("رقم غير صحيح"));
    EXPECT_TRUE(restock->isVisible());
    fields[0]->setText(QStringLiteral("10"));
    actions->primaryButton()->click();
    // The new stock shows up through the fixture's live product list, so the test waits for it.
    // The stored price is the rounded 2501 from the field, not the original 2500.75.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return liveProduct(modem) && liveProduct(modem)->quantity == 10; }));
    EXPECT_DOUBLE_EQ(liveProduct(modem)->price, 2501);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The success toast and the closing of every frame dialog are awaited together.
        return toasts().contains(QStringLiteral("تمت تعبئة مودم هواوي")) &&
               !shown<AppDialogFrame>();
    }));
    EXPECT_EQ(screen->state().cart().size(), 1); // the restock adds nothing to the cart
}

TEST_F(SalesScreenTest, CrossingSevenHundredPixelsKeepsTheCartFieldsAndSearch)
{
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 3);
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(router); }));
    tapTile(router);
    // The typed customer name and search text must survive the switch between layouts.
    typeText(screen->sidePanel()->nameField(), QStringLiteral("علي"));
    typeText(catalogue()->searchField(), QStringLiteral("راو"));

    screen->resize(640, 720);
    // The resize is delivered and handled before the layout is checked.
    QApplication::processEvents();
    ASSERT_EQ(screen->width(), 640);
    EXPECT_FALSE(screen->sidePanel()->isVisible());
    ASSERT_TRUE(screen->cartFab()->isVisible());
    // The cart button's label carries the item count.
    EXPECT_EQ(screen->cartFab()->text(), QStringLiteral("السلة (1)"));
    EXPECT_EQ(catalogue()->searchField()->text(), QStringLiteral("راو"));
    shoot(screen.get(), "compact");

    screen->cartFab()->click();
    ASSERT_TRUE(screen->openSheet());
    CartPanel *sheetPanel = screen->openSheet()->panel();
    EXPECT_EQ(sheetPanel->nameField()->text(), QStringLiteral("علي"));
    // The sheet is 85% of the window height: 720 × 0.85 = 612.
    EXPECT_EQ(screen->openSheet()->sheetGeometry().height(), qRound(720 * 0.85));
    // qtyButton(0, true) is the plus button of the first row. Both the sheet's pill and the cart
    // button update, because both read the same screen state.
    sheetPanel->qtyButton(0, true)->click(); // plus inside the sheet
    EXPECT_EQ(sheetPanel->countPill()->text(), QStringLiteral("2 صنف"));
    EXPECT_EQ(screen->cartFab()->text(), QStringLiteral("السلة (2)"));
    shoot(screen.get(), "cart-sheet");
    // The sheet's top is at 720 − 612 = 108, so a click at y = 20 lands on the barrier above it,
    // which closes the sheet.
    QTest::mouseClick(screen->openSheet(), Qt::LeftButton, {}, QPoint(320, 20)); // above it
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->openSheet(); }));

    // Back at the wide size, the side panel shows the name and the quantity of 2 set while the
    // sheet was open.
    screen->resize(1100, 720);
    QApplication::processEvents();
    EXPECT_TRUE(screen->sidePanel()->isVisible());
    EXPECT_FALSE(screen->cartFab()->isVisible());
    EXPECT_EQ(screen->sidePanel()->nameField()->text(), QStringLiteral("علي"));
    EXPECT_EQ(screen->state().itemCount(), 2);
}

TEST_F(SalesScreenTest, TheCartSheetCoversTheWindowKeepsATapOnItAndClosesOnEscape)
{
    CartSheet *sheet = openSheetWithARouter();
    ASSERT_TRUE(sheet);
    // The barrier covers the whole screen, while the sheet itself sits at the bottom, 612 pixels
    // high with its top at 108.
    EXPECT_EQ(sheet->geometry(), screen->rect());
    EXPECT_EQ(sheet->sheetGeometry(), QRect(0, 720 - qRound(720 * 0.85), 640, qRound(720 * 0.85)));

    // After the resize, 700 × 0.85 = 595, so the sheet's top is at 700 − 595 = 105, across the
    // full 600 width.
    screen->resize(600, 700); // the barrier and the sheet follow the window
    QApplication::processEvents();
    EXPECT_EQ(sheet->geometry(), screen->rect());
    EXPECT_EQ(sheet->sheetGeometry(), QRect(0, 700 - 595, 600, 595));

    // The sheet's own top edge, above the panel: inside the sheet, so nothing closes.
    const QRect onSheet = sheet->sheetGeometry();
    // Four pixels below the sheet's top edge is on the sheet but above its panel; the click must
    // count as inside.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(onSheet.center().x(), onSheet.top() + 4));
    QApplication::processEvents();
    ASSERT_EQ(screen->openSheet(), sheet);

    sheet->panel()->nameField()->setFocus();
    // Escape from a focused field inside the sheet closes it without clearing the cart.
    QTest::keyClick(sheet->panel()->nameField(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->openSheet(); }));
    EXPECT_EQ(screen->state().itemCount(), 1);
}

// As on the screen beneath: only a click or Space presses the sheet's buttons, never a Return
// (a stray one must not change a quantity or start a checkout).
TEST_F(SalesScreenTest, ReturnPressesNoButtonOfTheCartSheet)
{
    CartSheet *sheet = openSheetWithARouter();
    ASSERT_TRUE(sheet);
    // Counts the sheet's checkout requests, which must stay at zero.
    QSignalSpy checkouts(sheet, &CartSheet::checkoutPressed);

    QPushButton *plus = sheet->panel()->qtyButton(0, true);
    // A FocusIn with MouseFocusReason looks like focus gained by a click, the case in which a
    // button could otherwise take a Return key.
    QFocusEvent clickedInto(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(plus, &clickedInto);
    // Neither Return nor keypad Enter changes the quantity; only Space does, raising it from 1 to
    // 2.
    QTest::keyClick(plus, Qt::Key_Return);
    QTest::keyClick(plus, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_EQ(screen->state().itemCount(), 1);
    QTest::keyClick(plus, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->state().itemCount() == 2; }));

    // The checkout button last in focus (a pop-up took it away), then Return in a field.
    QPushButton *checkout = sheet->panel()->checkoutButton();
    QApplication::sendEvent(checkout, &clickedInto);
    // The checkout button gets focus by a click and then loses it to a popup. A later Return in
    // the name field must not start a checkout, close the sheet or change a quantity.
    QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(checkout, &toPopup);
    QTest::keyClick(sheet->panel()->nameField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(checkouts.count(), 0);
    EXPECT_EQ(screen->openSheet(), sheet);
    EXPECT_EQ(screen->state().itemCount(), 2);
}

TEST_F(SalesScreenTest, CheckoutAsksForTheCustomerThenOffersTheReceiptAndShowsIt)
{
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 3);
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(router); }));
    CartPanel *panel = screen->sidePanel();
    // With an empty cart, checkout is disabled and the empty note is shown.
    EXPECT_FALSE(panel->checkoutButton()->isEnabled()); // empty cart
    EXPECT_TRUE(panel->emptyNote()->isVisible());
    tapTile(router);
    tapTile(router);
    EXPECT_FALSE(panel->emptyNote()->isVisible());
    // The received field starts at "0", so the whole 5000 is debt, and the button text says the
    // sale has debt.
    EXPECT_EQ(panel->debtValue()->text(), QStringLiteral("5000 د.ع")); // received "0"
    EXPECT_EQ(panel->checkoutButton()->text(), QStringLiteral("تسجيل البيع (فيه دين)"));

    typeText(panel->nameField(), QStringLiteral("علي"));
    // With the name given but no phone, checkout shows a toast and marks only the phone field. No
    // options dialog opens.
    panel->checkoutButton()->click();
    EXPECT_TRUE(toasts().contains(QStringLiteral("أدخل اسم ورقم هاتف الزبون")));
    EXPECT_FALSE(panel->nameField()->hasError());
    EXPECT_TRUE(panel->phoneField()->hasError());
    EXPECT_EQ(shown<CheckoutOptionsDialog>(), nullptr);

    typeText(panel->phoneField(), QStringLiteral("07701234567"));
    // Selecting all first makes the typed 5000 replace the "0". Paying the full total hides the
    // debt row and changes the button text.
    panel->receivedField()->selectAll();
    typeText(panel->receivedField(), QStringLiteral("5000"));
    EXPECT_FALSE(panel->debtRow()->isVisible());
    EXPECT_EQ(panel->checkoutButton()->text(), QStringLiteral("إتمام البيع وطباعة الفاتورة"));
    panel->checkoutButton()->click();
    CheckoutOptionsDialog *options = shown<CheckoutOptionsDialog>();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(panel->phoneField()->hasError());
    shoot(screen.get(), "checkout-options");
    // Cancelling the options dialog writes no invoice and keeps the cart line.
    options->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(documentsIn(QStringLiteral("invoices")), 0);
    EXPECT_EQ(screen->state().cart().size(), 1);

    panel->checkoutButton()->click();
    options = shown<CheckoutOptionsDialog>();
    ASSERT_NE(options, nullptr);
    // Saving shows the receipt without opening any URL, writes one invoice (counted straight from
    // the database), and resets the form: the name is emptied and received goes back to "0".
    options->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->receipt() != nullptr; }));
    ReceiptModal *receipt = screen->receipt();
    QStringList texts;
    for (QLabel *label : receipt->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("تمت عملية البيع بنجاح")));
    EXPECT_TRUE(texts.contains(QStringLiteral("راوتر × 2")));
    EXPECT_TRUE(texts.contains(QStringLiteral("طريقة الدفع")));
    EXPECT_TRUE(texts.contains(QStringLiteral("نقد")));
    EXPECT_FALSE(texts.contains(QStringLiteral("أُضيف إلى دين الزبون")));
    EXPECT_TRUE(opener->opened.isEmpty()); // save only
    EXPECT_EQ(documentsIn(QStringLiteral("invoices")), 1);
    EXPECT_EQ(panel->nameField()->text(), QString());
    EXPECT_EQ(panel->receivedField()->text(), QStringLiteral("0"));
    shoot(screen.get(), "receipt");

    // The layer takes taps: the catalogue under it cannot be used.
    QTest::mouseClick(receipt, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(screen->receipt(), receipt);
    // Done clears the last invoice at once; the receipt itself goes away asynchronously, so the
    // test waits for it.
    receipt->doneButton()->click();
    EXPECT_FALSE(screen->state().lastInvoice().has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->receipt() == nullptr; }));
}

TEST_F(SalesScreenTest, ACreditReceiptShowsTheDebt)
{
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 3);
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(router); }));
    tapTile(router);
    tapTile(router);
    CartPanel *panel = screen->sidePanel();
    fillCustomer(panel, QStringLiteral("علي"), QStringLiteral("0770"));
    // Receiving 2000 of the 5000 total leaves 5000 − 2000 = 3000 of debt.
    panel->receivedField()->selectAll();
    typeText(panel->receivedField(), QStringLiteral("2000"));
    EXPECT_EQ(panel->debtValue()->text(), QStringLiteral("3000 د.ع"));
    panel->checkoutButton()->click();
    ASSERT_NE(shown<CheckoutOptionsDialog>(), nullptr);
    // The WhatsApp option records exactly one URL in the opener, and the receipt lists the debt of
    // 3000.
    shown<CheckoutOptionsDialog>()->whatsappButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->receipt() != nullptr; }));
    QStringList texts;
    for (QLabel *label : screen->receipt()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("تم تسجيل البيع")));
    EXPECT_TRUE(texts.contains(QStringLiteral("أُضيف إلى دين الزبون")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3000 د.ع")));
    EXPECT_EQ(opener->opened.size(), 1);
    shoot(screen.get(), "receipt-credit");
}

TEST_F(SalesScreenTest, AFailedSaleSaysWhyInArabicAndKeepsTheCart)
{
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 3);
    CartPanel *panel = cartFor(router);
    ASSERT_NE(panel, nullptr);
    // Someone removes the product from another till while it sits in this cart.
    QCoro::waitFor(service.deleteProduct(router, QStringLiteral("راوتر")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gridShows(router); }));

    // The save fails. The screen shows the reason as a toast, keeps the cart, re-enables checkout
    // and writes no invoice.
    checkOutSaving(panel);
    const QString expected =
        QStringLiteral("تعذّر تسجيل البيع: منتج بالسلة ما عاد موجود، يمكن انحذف");
    // If the toast never comes, the failure message lists every toast joined by '|'.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts().contains(expected); }))
        << toasts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(screen->receipt(), nullptr);
    EXPECT_EQ(screen->state().cart().size(), 1);
    EXPECT_TRUE(panel->checkoutButton()->isEnabled());
    EXPECT_EQ(documentsIn(QStringLiteral("invoices")), 0);
}

TEST_F(SalesScreenTest, EscapeClosesTheCartSheetOpenedFromItsButton)
{
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 3);
    screen->resize(640, 720);
    screen->show();
    // The window must be exposed, so the real mouse click on the cart button reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(router); }));
    tapTile(router);
    QTest::mouseClick(screen->cartFab(), Qt::LeftButton);
    ASSERT_NE(screen->openSheet(), nullptr);
    // Wherever the focus went with the click, Escape reaches the sheet.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : screen.get();
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->openSheet(); }));
    EXPECT_EQ(screen->state().itemCount(), 1);
}

TEST_F(SalesScreenTest, AReceiptOfASaleFromTheSheetShowsOverTheSheet)
{
    CartSheet *sheet = openSheetWithARouter();
    ASSERT_TRUE(sheet);
    fillCustomer(sheet->panel(), QStringLiteral("علي"), QStringLiteral("0770"));
    sheet->panel()->checkoutButton()->click();
    ASSERT_NE(shown<CheckoutOptionsDialog>(), nullptr);
    shown<CheckoutOptionsDialog>()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->receipt() != nullptr; }));
    QApplication::processEvents();
    // The receipt opens while the sheet stays open beneath it.
    ASSERT_EQ(screen->openSheet(), sheet) << "the sale does not close the sheet";
    // What the cashier sees in the middle of the window is the receipt, not the emptied sheet.
    QWidget *window = screen->window();
    // The widget at the centre of the receipt's card, in window coordinates, must be the receipt
    // or one of its children, so the receipt is stacked above the sheet.
    const QPoint middle = screen->receipt()->card()->geometry().center();
    QWidget *onTop = window->childAt(screen->receipt()->mapTo(window, middle));
    ASSERT_NE(onTop, nullptr);
    EXPECT_TRUE(onTop == screen->receipt() || screen->receipt()->isAncestorOf(onTop));
    screen->receipt()->doneButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->receipt() == nullptr; }));
    // Closing the receipt leaves the sheet open.
    EXPECT_EQ(screen->openSheet(), sheet);
}

// The receipt's lines lie on the card's surface, not on a square of the window's colour.
TEST_F(SalesScreenTest, TheReceiptIsDrawnOnTheCardsSurface)
{
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 3);
    CartPanel *panel = cartFor(router);
    ASSERT_NE(panel, nullptr);
    checkOutSaving(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->receipt() != nullptr; }));
    ReceiptModal *receipt = screen->receipt();
    QTest::qWait(450); // the pop-in
    // The scroll area's geometry is in the card's coordinates. Shifting it by the card's position
    // puts it in the receipt's coordinates, the same space as the grab.
    const QImage shot = receipt->grab().toImage();
    const QRect body = receipt->scrollArea()->geometry().translated(receipt->card()->pos());
    const QColor surface = AppTheme::of(receipt).surface;
    // Beside the badge at the top, and beside the totals at the bottom: no text there.
    for (const QPoint blank : {body.topLeft() + QPoint(4, 4), body.topRight() + QPoint(-4, 4)})
        EXPECT_EQ(shot.pixelColor(blank).name().toStdString(), surface.name().toStdString())
            << blank.x() << "," << blank.y();
}

TEST_F(SalesScreenTest, AReceiptOfManyLinesScrollsAboveAFullSizedDoneButton)
{
    QStringList ids;
    // Prices run from 1000 to 1029, one of each, for a total of 30 × 1000 + 435 = 30435. The
    // 100000 received covers it, so the sale has no debt.
    for (int i = 0; i < 30; ++i)
        ids << addProduct(QStringLiteral("منتج %1").arg(i), 1000 + i, 5);
    // The 560 height leaves too little room for thirty receipt lines.
    screen->resize(1000, 560);
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridShows(ids.last()) && gridShows(ids.first()); }));
    for (const QString &id : ids)
        tapTile(id);
    CartPanel *panel = screen->sidePanel();
    fillCustomer(panel, QStringLiteral("علي"), QStringLiteral("0770"));
    panel->receivedField()->selectAll();
    typeText(panel->receivedField(), QStringLiteral("100000"));
    panel->checkoutButton()->click();
    ASSERT_NE(shown<CheckoutOptionsDialog>(), nullptr);
    shown<CheckoutOptionsDialog>()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->receipt() != nullptr; }));
    ReceiptModal *receipt = screen->receipt();
    QTest::qWait(350); // the pop-in
    const QRect card = receipt->card()->geometry();
    // The card fits inside the receipt layer.
    EXPECT_LE(card.height(), receipt->height());
    // "تم" keeps its height, inside the card; the lines scroll instead of squeezing.
    QPushButton *done = receipt->doneButton();
    // The done button keeps at least its hinted height, and the card holds it entirely.
    EXPECT_GE(done->height(), done->sizeHint().height());
    EXPECT_TRUE(receipt->card()->rect().contains(done->geometry()));
    ASSERT_NE(receipt->scrollArea(), nullptr);
    EXPECT_GT(receipt->scrollArea()->verticalScrollBar()->maximum(), 0);
    // Product lines are not squeezed below their hinted height; the scroll area scrolls instead.
    for (QLabel *label : receipt->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("منتج "))) {
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
        }
    }
    shoot(screen.get(), "receipt-many-lines");
}
