// Fills ZELVANOR_DATA_DIR with a shop and its manager, signed in, so that zelvanor started on
// that folder opens the shell straight away; --big adds the big shop's records to it.
#include "app/app_services.h"
#include "app/models/app_user.h"
#include "app/models/product.h"
#include "app/models/store.h"
#include "app/services/auth_service.h"
#include "benchmarks/support/big_shop_fill.h"
#include "engine/engine.h"
#include "host/common/builtin_plugins.h"
#include "plugins/backend_core/backend.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDateTime>

#include <cstdio>

using namespace zelvanor;

namespace {

// Creates the account, writes the manager's profile, the store and 40 products in one batch, then
// signs in with the same email and password. It returns the new uid, which `main` uses as the
// store id. The phone is used both to derive the sign-in email and as the profile's and store's
// phone.
QCoro::Task<QString> seedShop(backend::BackendApp &app)
{
    const QString phone = QStringLiteral("07701234567");
    const identity::User user =
        co_await app.auth().createUserWithEmailAndPassword(phoneToEmail(phone), "idle-pass-1");
    AppUser manager;
    manager.id = user.uid;
    manager.username = QStringLiteral("idle");
    manager.role = AppRole::manager;
    // The store id is the user's uid, so the store document at stores/<uid> below and the products
    // under it belong to this manager.
    manager.storeId = user.uid;
    manager.fullName = QStringLiteral("مدير المحل");
    manager.phone = phone;
    docdb::Map profile = manager.toDoc(QStringLiteral("seed"));
    // Welcomed already: the shell opens at once.
    profile.insert(QStringLiteral("welcomedAt"), docdb::Value::serverTimestamp());
    docdb::WriteBatch batch = app.database().batch();
    batch.set(app.database().document(QStringLiteral("users/") + user.uid), profile);
    Store store;
    store.storeName = QStringLiteral("محل القياس");
    store.ownerName = manager.fullName;
    store.managerUsername = manager.username;
    store.ownerPhone = phone;
    batch.set(app.database().document(QStringLiteral("stores/") + user.uid),
              store.toDoc(QStringLiteral("seed")));
    // Forty products, p0 to p39, under the store. Quantity is 20 + p % 7, so it runs from 20 to
    // 26; for example, p = 9 gives 22.
    for (int p = 0; p < 40; ++p) {
        const Product product{{},
                              QStringLiteral("منتج %1").arg(p),
                              QStringLiteral("مواد"),
                              2500,
                              1800,
                              20 + p % 7,
                              3,
                              std::nullopt};
        batch.set(
            app.database().document(QStringLiteral("stores/%1/products/p%2").arg(user.uid).arg(p)),
            product.toDoc());
    }
    // All 42 writes (the profile, the store and the 40 products) land in one commit, before the
    // sign-in that follows.
    co_await batch.commit();
    // Signed in by hand, as at the sign-in page, so that the next start remembers him.
    co_await app.auth().signInWithEmailAndPassword(phoneToEmail(phone), "idle-pass-1");
    co_return user.uid;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The remembered sign-in is kept under the program's name: zelvanor's.
    QCoreApplication::setApplicationName(QStringLiteral("zelvanor"));
    const QString dataDir = qEnvironmentVariable("ZELVANOR_DATA_DIR");
    if (dataDir.isEmpty()) {
        std::fprintf(stderr, "idle_shop_seed: set ZELVANOR_DATA_DIR\n");
        // Exit code 2 means the data folder was not given; nothing has been written at that point.
        return 2;
    }
    engine::Engine engine(engine::EngineProject::forDataFolder());
    host::registerBuiltInPlugins(engine);
    auto backend = engine.serviceAs<backend::Backend>(QString::fromLatin1(backend::kPluginName));
    backend::BackendOptions options;
    options.dataDir = dataDir;
    // The default app must exist on `dataDir` before `AppServices::install` and `seedShop`, since
    // both go through `defaultApp()`.
    backend->initializeDefaultApp(options);
    AppServices::install(backend, nullptr);
    // Blocks until the coroutine finishes, so the shop is fully committed and signed in before
    // `--big` adds records.
    const QString storeId = QCoro::waitFor(seedShop(*backend->defaultApp()));
    if (QCoreApplication::arguments().contains(QStringLiteral("--big"))) {
        docdb::Database db = backend->defaultApp()->database();
        // The extra records go under stores/<uid>, with the planned sizes and the current time as
        // their reference moment.
        bench::BigShopFill(db, QStringLiteral("stores/") + storeId, bench::BigShop::plannedSizes(),
                           QDateTime::currentDateTime())
            .fillRecords();
    }
    std::printf("seeded shop %s in %s\n", qPrintable(storeId), qPrintable(dataDir));
    AppServices::reset();
    return 0;
}
