/*
 * Saves pictures of the inventory screen for a person to look at: one at a wide size, one at a
 * compact size, and one with each of three dialogs open. It installs a temporary backend into
 * AppServices and seeds 24 products through StoreDataService. It then waits until the screen's
 * state has data and grabs the host window after a fixed pause before each picture. The window and
 * screen live in an inner scope, so both are gone before AppServices::reset().
 */
#include "app/app_services.h"
#include "app/screens/inventory/inventory_dialogs.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/shell/focus_request.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "tests/support/temp_backend.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelvanor;

// Pictures of the inventory screen, wide and compact, and of its dialogs for a person to look
// at; only with ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST(InventoryScreenshots, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    // mkpath creates any missing parent directories. Its result is not checked; if the directory
    // cannot be made, a later save fails its assertion.
    QDir().mkpath(dir);
    // The look the application gives itself at start-up.
    AppTheme::applyTo(*qApp, AppPalette::dark());
    // Set on the whole application before any widget here is built.
    qApp->setLayoutDirection(Qt::RightToLeft);
    zelvanor::testing::TempBackend backend;
    AppServices::install(backend.backendPointer(), nullptr);
    const StoreDataService service(QStringLiteral("shop"));
    QStringList ids;
    // Worked values: i=0 gets the second category (0 % 3 is 0), price 25000 and quantity 0; i=23
    // gets price 36500. Every fifth product has quantity 0.
    for (int i = 0; i < 24; ++i)
        ids << QCoro::waitFor(
            service.addProduct(QStringLiteral("راوتر موديل %1").arg(i),
                               i % 3 ? QStringLiteral("راوترات") : QStringLiteral("كيبلات"),
                               25000 + 500 * i, 20000, i % 5, 3));
    FocusRequest focus;
    {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("#window { background: #0A0A14; }"));
        // A stack child of window declared after it, so it is destroyed first and detaches from
        // its parent, which avoids a double delete.
        InventoryScreen screen(QStringLiteral("shop"), true, &focus, &window);
        auto shot = [&](const char *name) {
            QTest::qWait(900);
            ASSERT_TRUE(window.grab().save(dir + "/inventory_" + name + ".png"));
        };
        // The screen is not in a layout, so each resize is followed by setGeometry to make it fill
        // the window.
        window.resize(1100, 640);
        screen.setGeometry(window.rect());
        window.show();
        // Waits up to 5 s for loaded products, so the first picture does not show an empty state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.state().hasData(); }, 5000));
        shot("wide");
        window.resize(560, 760);
        screen.setGeometry(window.rect());
        shot("compact");
        window.resize(1100, 640);
        screen.setGeometry(window.rect());

        // Matches the seed for i=0: second category, price 25000, cost 20000, and quantity 0
        // because 0 % 5 is 0.
        Product product;
        product.id = ids.first();
        product.name = QStringLiteral("راوتر موديل 0");
        product.category = QStringLiteral("كيبلات");
        product.price = 25000;
        product.cost = 20000;
        product.quantity = 0;
        // No product is passed, and this picture is saved as add_product.
        AppDialogFrame *form = showProductFormDialog(&screen, QStringLiteral("shop"), std::nullopt);
        shot("add_product");
        closeDialog(form->child());
        // A 300 ms pause after closing each dialog, before the next one opens.
        QTest::qWait(300);
        AppDialogFrame *details = showProductDetailsDialog(&screen, product);
        shot("product_details");
        closeDialog(details->child());
        QTest::qWait(300);
        AppDialogFrame *log = showStockLogDialog(&screen, QStringLiteral("shop"));
        shot("stock_log");
        closeDialog(log->child());
        QTest::qWait(300);
    }
    AppServices::reset();
}
