// The application's own services on the hosted engines, under the deployed access rules: each
// role signs in by its user name and does its work the way its screens do it, and every write
// is found written afterwards. The application's engine keeps its local cache, as it does when
// it runs; what is stored is read by a client with none. The shop's deletion is also tried on
// an emulator of its own, while that service is frozen or gone.
#include "tests/hosted/emulator_env.h"
#include "tests/hosted/hosted_backend_factories.h"
#include "tests/hosted/own_emulator.h"

#include "app/app_services.h"
#include "app/models/auth_failure.h"
#include "app/models/customer.h"
#include "app/models/expense.h"
#include "app/models/invoice.h"
#include "app/services/auth_service.h"
#include "app/services/chat_service.h"
#include "app/services/store_data_service.h"
#include "engine/engine.h"
#include "host/common/builtin_plugins.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "plugins/document_db/error.h"
#include "plugins/identity/auth_factory.h"
#include "plugins/identity/engines/firebase/firebase_auth.h"
#include "tests/plugins/identity/conformance/auth_conformance.h"

#include <QRandomGenerator>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

using docdb::Database;
using docdb::Value;
using testing::run;

// Builds a string of `count` decimal digits, each drawn on its own; a `count` of 0 gives an empty
// string. Appended to "0770" with a count of 7 it gives an 11-digit phone, and the fresh digits
// keep one run's names and phones apart from another's on a shared emulator.
QString randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return digits;
}

// Each test signs roles in and out through the application's default app, while `m_owner` reads
// what the service holds. SetUp's order matters: the engine is built and its plugins registered
// before the backend is asked for, and the backend's default app is initialised before AppServices
// is installed.
class ServicesUnderRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        // The remembered session and the stored-password key stay out of the user's folders.
        QStandardPaths::setTestModeEnabled(true);
        // The data-folder project, its built-in plugins and then `serviceAs` must come in this
        // order, or the backend plugin is not there to be found.
        m_engine = std::make_unique<engine::Engine>(engine::EngineProject::forDataFolder());
        host::registerBuiltInPlugins(*m_engine);
        m_backend =
            m_engine->serviceAs<backend::Backend>(QString::fromLatin1(backend::kPluginName));
        backend::BackendOptions options;
        options.projectId = m_env.projectId;
        options.apiKey = QStringLiteral("demo-key");
        // The project id from the environment and a fixed key; services built later, such as
        // AuthService, run on this default app.
        m_backend->initializeDefaultApp(options);
        AppServices::install(m_backend, nullptr);
        // What is stored, as the service answers it, never a local estimate.
        auto owner = testing::ownerSettings(m_env);
        owner.cacheFolder.clear();
        m_owner = Database(std::make_shared<docdb::firestore::FirestoreEngine>(owner));
        // Suffix for manager user names, so each test's shop gets a user-name entry of its own.
        m_run = randomDigits(8);
        // Needs `m_owner` and `m_password` ready, so it comes last.
        seedAdministrator();
    }

    // `m_backend` stays null when SetUp stopped before it, so logout and reset run only when there
    // is a session to end. The backend goes before the engine it came from.
    void TearDown() override
    {
        if (m_backend) {
            run(AuthService().logout());
            AppServices::reset();
        }
        m_backend.reset();
        m_engine.reset();
    }

    // The administrator's account is never created by the application.
    void seedAdministrator()
    {
        // An auth client of its own on the emulator's auth host, apart from the default app's, so
        // creating this account leaves the default app's session alone.
        identity::firebase::FirebaseAuthOptions options;
        options.emulatorHost = m_env.authHost;
        auto auth = identity::firebase::FirebaseAuth::create(options);
        // The administrator's phone, turned into an email, is his login; `signInAs(m_adminPhone,
        // ...)` uses it as the user name.
        const auto user = identity::testing::runAuth(
            auth->createUserWithEmailAndPassword(phoneToEmail(m_adminPhone), m_password));
        ASSERT_TRUE(user.value);
        m_adminId = user.value->uid;
        // Written with the owner client, since the application never writes this profile: role
        // "admin", a null storeId and active.
        run(m_owner.document("users/" + m_adminId)
                .set({{"username", Value("admin")},
                      {"role", Value("admin")},
                      {"storeId", Value()},
                      {"fullName", Value("المدير العام")},
                      {"phone", Value(m_adminPhone)},
                      {"active", Value(true)}}));
    }

    // Signs the default app in as that user, the way the sign-in page does.
    AppUser signInAs(const QString &username, const QString &password)
    {
        AuthService auth;
        // Logging out first means each sign-in starts signed out, whoever was signed in before.
        run(auth.logout());
        run(auth.loginWithUsername(username, password));
        const auto uid = m_backend->defaultApp()->auth().currentUser();
        EXPECT_TRUE(uid.has_value());
        // With no current user an empty uid is asked for; the EXPECTs record the failure, and a
        // default AppUser is returned so the test goes on.
        const auto user = run(auth.loadAppUser(uid ? uid->uid : QString()));
        EXPECT_TRUE(user.has_value());
        return user.value_or(AppUser{});
    }

    // `id` is the shop's id and also its manager's user id: stores/<id>, users/<id> and
    // adminSecrets/<id> are all expected after creation.
    struct Shop
    {
        QString id;
        QString managerName;
        QString managerPhone;
    };

    // The administrator creates a shop account from the console.
    Shop createShop()
    {
        // Shop creation runs as the administrator, and he stays signed in when it returns.
        signInAs(m_adminPhone, m_password);
        Shop shop{{}, QStringLiteral("mgr") + m_run, QStringLiteral("0770") + randomDigits(7)};
        // Returns the new shop's id; the manager signs in later by `managerName` with the shared
        // password.
        shop.id = run(AuthService().createManagerAccount(m_adminId, QStringLiteral("دكان"),
                                                         QStringLiteral("صاحب"), shop.managerName,
                                                         shop.managerPhone, QString(), m_password));
        return shop;
    }

    // The manager adds an employee from his employees screen; the new user name.
    QString addEmployee(const Shop &shop, QString *employeeId = nullptr)
    {
        // Leaves the manager signed in, which later steps in the tests rely on. The employee's
        // phone is "0780" plus 7 digits.
        signInAs(shop.managerName, m_password);
        const QString name = QStringLiteral("emp") + randomDigits(8);
        const QString id = run(AuthService().createEmployeeAccount(
            shop.id, QStringLiteral("عامل"), name, QStringLiteral("0780") + randomDigits(7),
            m_password));
        // The new profile's id is handed back only when the caller asks for it.
        if (employeeId)
            *employeeId = id;
        return name;
    }

    QString firstIdIn(const QString &path)
    {
        const auto documents = storedIn(path);
        return documents.isEmpty() ? QString() : documents.first().id();
    }

    // Read with the cache-less owner client, so the answer is what the service stores.
    docdb::DocumentSnapshot stored(const QString &path)
    {
        return run(m_owner.document(path).get());
    }
    QList<docdb::DocumentSnapshot> storedIn(const QString &path)
    {
        return run(m_owner.collection(path).get()).documents;
    }

    testing::EmulatorEnv m_env = testing::EmulatorEnv::fromEnvironment();
    std::unique_ptr<engine::Engine> m_engine;
    std::shared_ptr<backend::Backend> m_backend;
    Database m_owner;
    QString m_run;
    QString m_adminId;
    // Also the administrator's user name when signing in.
    const QString m_adminPhone = QStringLiteral("0750") + randomDigits(7);
    const QString m_password = QStringLiteral("secret-1");
};

// Runs `task` and sets `*wasRefused` to true only for a DbError with PermissionDenied; any other
// DbError sets it false. A task that succeeds leaves it untouched, so the caller must start it at
// false, and errors of other types pass through.
QCoro::Task<void> refused(QCoro::Task<void> task, bool *wasRefused)
{
    try {
        co_await std::move(task);
    } catch (const docdb::DbError &error) {
        *wasRefused = error.code() == docdb::ErrorCode::PermissionDenied;
    }
}

TEST_F(ServicesUnderRulesTest, TheAdministratorCreatesAShopAndItsManagerRunsIt)
{
    const Shop shop = createShop();
    EXPECT_TRUE(stored("stores/" + shop.id).exists);
    EXPECT_TRUE(stored("users/" + shop.id).exists);
    EXPECT_TRUE(stored("adminSecrets/" + shop.id).exists);
    const QString digits = shop.managerPhone;
    EXPECT_EQ(stored("usernameIndex/" + shop.managerName).data.value("phones"),
              Value(docdb::Array{Value(digits)}));
    // The administrator, still signed in from createShop, writes the shop's first message.
    run(ChatService(shop.id).sendMessage(true, QStringLiteral("المدير العام"),
                                         QStringLiteral("أهلاً")));

    const AppUser manager = signInAs(shop.managerName, m_password);
    AuthService auth;
    // The first call is true and stamps welcomedAt on the manager's profile, users/<shop.id>.
    EXPECT_TRUE(run(auth.consumeFirstLogin(manager)));
    EXPECT_TRUE(stored("users/" + shop.id).data.value("welcomedAt").isTimestamp());
    run(auth.updateStoreWhatsapp(shop.id, QStringLiteral("07901234567")));
    EXPECT_EQ(stored("stores/" + shop.id).data.value("whatsapp"), Value("07901234567"));

    QString employeeId;
    // addEmployee signs the manager in again, so the removal below is his.
    const QString employeeName = addEmployee(shop, &employeeId);
    EXPECT_EQ(stored("users/" + employeeId).data.value("storeId"), Value(shop.id));
    EXPECT_TRUE(stored("stores/" + shop.id + "/employees/" + employeeId).exists);
    // The new user-name entry holds just the one phone.
    EXPECT_EQ(stored("usernameIndex/" + employeeName).data.value("phones").arrayValue().size(), 1);
    run(auth.removeEmployee(employeeId, shop.id));
    EXPECT_FALSE(stored("users/" + employeeId).exists);
    EXPECT_FALSE(stored("stores/" + shop.id + "/employees/" + employeeId).exists);

    const StoreDataService data(shop.id);
    const QString tea = run(
        data.addProduct(QStringLiteral("شاي"), QStringLiteral("مواد غذائية"), 2500, 2000, 10, 3));
    // The edit takes quantity from 10 to 12, as checked below.
    run(data.updateProduct(tea, QStringLiteral("شاي أخضر"), QStringLiteral("مواد غذائية"), 3000,
                           2000, 10, 12, 4));
    const QString sugar =
        run(data.addProduct(QStringLiteral("سكر"), QStringLiteral("مواد غذائية"), 1000, 0, 1, 3));
    run(data.deleteProduct(sugar, QStringLiteral("سكر")));
    const QString rent =
        run(data.addExpense(ExpenseCategory::rent, QStringLiteral("إيجار"), 50000));
    run(data.deleteExpense(rent));
    const QString shopPath = "stores/" + shop.id;
    EXPECT_EQ(stored(shopPath + "/products/" + tea).data.value("quantity"), Value(12));
    EXPECT_FALSE(stored(shopPath + "/products/" + sugar).exists);
    // Tea added, tea edited, sugar added, sugar deleted make 4 log entries. Of the expenses, only
    // tea's purchase at cost 2000 remains, since rent was added and then deleted.
    EXPECT_EQ(storedIn(shopPath + "/inventoryLog").size(), 4); // added, edited, added, deleted
    EXPECT_EQ(storedIn(shopPath + "/expenses").size(), 1);     // the tea bought at a cost

    const ChatService chat(shop.id);
    run(chat.markReadByStore());
    run(chat.sendMessage(false, manager.fullName, QStringLiteral("شكراً")));
    const auto thread = storedIn(shopPath + "/messages");
    ASSERT_EQ(thread.size(), 2);
    for (const auto &message : thread) {
        EXPECT_EQ(message.data.value("readByStore"), Value(true));
        // The administrator's own message is read by him and the manager's is not, so readByAdmin
        // follows fromAdmin.
        EXPECT_EQ(message.data.value("readByAdmin"), message.data.value("fromAdmin"));
    }
}

TEST_F(ServicesUnderRulesTest, AnEmployeeSellsOnCreditTakesAPaymentAndRestocks)
{
    const Shop shop = createShop();
    // Sent while the administrator is signed in after createShop; the product below is added by
    // the manager, who addEmployee leaves signed in.
    run(ChatService(shop.id).sendMessage(true, QStringLiteral("المدير العام"),
                                         QStringLiteral("أهلاً")));
    const QString employeeName = addEmployee(shop);
    const QString tea = run(StoreDataService(shop.id).addProduct(
        QStringLiteral("شاي"), QStringLiteral("مواد غذائية"), 2500, 2000, 10, 3));

    const AppUser employee = signInAs(employeeName, m_password);
    EXPECT_TRUE(run(AuthService().consumeFirstLogin(employee)));
    const StoreDataService data(shop.id);
    // 3 teas at 2500 make 7500, with 2500 paid, so the customer for phone 0791 owes 5000 and stock
    // goes from 10 to 7.
    run(data.checkout({InvoiceItem{tea, QStringLiteral("شاي"), 2500, 2000, 3}}, 7500, 2500,
                      PaymentMethod::cash, QStringLiteral("زبون"), QStringLiteral("0791"),
                      employee.fullName));
    const QString shopPath = "stores/" + shop.id;
    EXPECT_EQ(storedIn(shopPath + "/invoices").size(), 1);
    EXPECT_EQ(stored(shopPath + "/products/" + tea).data.value("quantity"), Value(7));
    const auto customers = storedIn(shopPath + "/customers");
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers[0].data.value("debt"), Value(5000.0));

    // 5000 less 2000 leaves 3000.
    run(data.recordPayment(Customer::fromDoc(customers[0]), 2000));
    EXPECT_EQ(stored(customers[0].path.toString()).data.value("debt"), Value(3000.0));

    // Two first sales to one new phone, both looking it up before either has written: one
    // creates the customer, the other only adds to his balance, which a member may do.
    QCoro::Task<void> first = data.checkout(
        {InvoiceItem{tea, QStringLiteral("شاي"), 2500, 2000, 1}}, 2500, 500, PaymentMethod::cash,
        QStringLiteral("منى"), QStringLiteral("0792"), employee.fullName);
    // Both tasks are made before either is run. The new phone's debt is 2000 from the first sale
    // (2500 less 500) plus 1500 from the second (2500 less 1000), which is 3500 in 2 orders.
    QCoro::Task<void> second = data.checkout(
        {InvoiceItem{tea, QStringLiteral("شاي"), 2500, 2000, 1}}, 2500, 1000, PaymentMethod::cash,
        QStringLiteral("منى"), QStringLiteral("0792"), employee.fullName);
    run(std::move(first));
    run(std::move(second));
    int ofThatPhone = 0;
    for (const auto &customer : storedIn(shopPath + "/customers")) {
        if (customer.data.value("phone") != Value("0792"))
            continue;
        ++ofThatPhone;
        EXPECT_EQ(customer.data.value("debt"), Value(3500.0));
        EXPECT_EQ(customer.data.value("ordersCount"), Value(2));
    }
    EXPECT_EQ(ofThatPhone, 1);
    // Along with the first sale this makes 3 invoices, and stock falls from 7 to 5.
    EXPECT_EQ(storedIn(shopPath + "/invoices").size(), 3);
    EXPECT_EQ(storedIn(shopPath + "/payments").size(), 1);
    // Adding 5 brings stock from 5 back to 10 and records a second purchase expense.
    run(data.restockProduct(tea, QStringLiteral("شاي"), 5, 2100, 2600));
    EXPECT_EQ(stored(shopPath + "/products/" + tea).data.value("quantity"), Value(10));
    EXPECT_EQ(storedIn(shopPath + "/inventoryLog").size(), 2); // added, restocked
    EXPECT_EQ(storedIn(shopPath + "/expenses").size(), 2);     // both purchases
    run(data.runBackup());
    const auto backups = storedIn(shopPath + "/backups");
    ASSERT_EQ(backups.size(), 1);
    // The backup counts all 3 invoices.
    EXPECT_EQ(backups[0].data.value("invoicesCount"), Value(3));

    const ChatService chat(shop.id);
    run(chat.markReadByStore());
    run(chat.sendMessage(false, employee.fullName, QStringLiteral("وصلت البضاعة")));
    EXPECT_EQ(storedIn(shopPath + "/messages").size(), 2);
    for (const auto &message : storedIn(shopPath + "/messages"))
        EXPECT_EQ(message.data.value("readByStore"), Value(true));

    // What the employee's screens do not offer, the rules refuse him as well.
    bool wasRefused = false;
    // Product deletion is a manager's action; `refused` lets the denial be checked instead of
    // thrown.
    run(refused(data.deleteProduct(tea, QStringLiteral("شاي")), &wasRefused));
    EXPECT_TRUE(wasRefused);
    EXPECT_TRUE(stored(shopPath + "/products/" + tea).exists);
}

// What deleting a shop empties; its expenses, stock log and messages stay.
const char *const kEmptiedWithTheShop[] = {"products", "customers", "invoices",
                                           "payments", "backups",   "employees"};

// Something in every collection the deletion empties, and more sales than one page holds.
void fillShop(const Database &db, const QString &shopPath)
{
    // All writes go in one batch: 401 invoices plus one document in each of the 6 collections, 407
    // in all. The invoices collection thus ends with 402, more than the 400 that the deletion test
    // below treats as a page.
    docdb::WriteBatch batch = db.batch();
    for (int i = 0; i < 401; ++i) {
        Invoice sale;
        sale.total = 1000;
        sale.paidAmount = 1000;
        // `document()` with no path gives each invoice a fresh id.
        batch.set(db.collection(shopPath + "/invoices").document(), sale.toDoc());
    }
    for (const char *name : kEmptiedWithTheShop)
        batch.set(db.collection(shopPath + "/" + name).document(), {{"name", Value("x")}});
    run(batch.commit());
}

TEST_F(ServicesUnderRulesTest, TheAdministratorDeletesAShopInPagesAndLocksItsEmployeeOut)
{
    const Shop shop = createShop();
    const QString employeeName = addEmployee(shop);
    // Signed in as the employee, the message is written from the shop side (false).
    signInAs(employeeName, m_password);
    run(ChatService(shop.id).sendMessage(false, QStringLiteral("عامل"), QStringLiteral("مرحبا")));
    const QString shopPath = "stores/" + shop.id;
    // Written with the owner client, so the filling does not pass through the access rules.
    fillShop(m_owner, shopPath);

    signInAs(m_adminPhone, m_password);
    // Marked read by the administrator before the deletion; the message must outlive the shop.
    run(ChatService(shop.id).markReadByAdmin());
    EXPECT_EQ(storedIn(shopPath + "/messages").value(0).data.value("readByAdmin"), Value(true));
    QList<qsizetype> invoicePages;
    run(AuthService().deleteStoreCompletely(shop.id,
                                            [&](const QString &collection, qsizetype deleted) {
                                                if (collection == QLatin1String("invoices"))
                                                    invoicePages.append(deleted);
                                            }));
    // The callback gets a running count for invoices: 0 before the first page, 400 after it, and
    // 402 after the second, when none is left.
    EXPECT_EQ(invoicePages, (QList<qsizetype>{0, 400, 402})); // two pages, then nothing left
    for (const char *name : kEmptiedWithTheShop)
        EXPECT_TRUE(storedIn(shopPath + "/" + name).isEmpty()) << name;
    EXPECT_EQ(storedIn(shopPath + "/messages").size(), 1);
    EXPECT_FALSE(stored(shopPath).exists);
    EXPECT_FALSE(stored("users/" + shop.id).exists);
    EXPECT_FALSE(stored("adminSecrets/" + shop.id).exists);
    // The manager's user-name entry remains, with its phones emptied.
    EXPECT_EQ(stored("usernameIndex/" + shop.managerName).data.value("phones"),
              Value(docdb::Array{}));

    // His profile stays, his shop does not: sign-in tells him so.
    AuthService auth;
    run(auth.logout());
    try {
        // The employee's account and profile remain, so only the missing shop can stop this
        // sign-in.
        run(auth.loginWithUsername(employeeName, m_password));
        ADD_FAILURE() << "the employee of a deleted shop signed in";
    } catch (const AuthFailure &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("بيانات المحل غير موجودة"));
    }
}

// The application on a service of the test's own, with its local cache, as the emulator's owner.
class ShopDeletionOnOwnServiceTest : public ::testing::Test
{
protected:
    // This fixture runs its own emulator, and no identity engine is involved. The application's
    // backend is built on these settings with their cache folder; only afterwards is the folder
    // cleared for `m_service`, so the application keeps its cache.
    void SetUp() override
    {
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        // Must start before its host is read just below.
        ASSERT_TRUE(m_emulator.start());
        auto settings = testing::ownerSettings(m_env); // with a fresh cache folder
        settings.host = m_emulator.host();
        auto backend =
            std::make_shared<backend::Backend>(std::make_shared<testing::HostedDatabases>(settings),
                                               std::make_shared<testing::NoIdentities>());
        backend->initializeDefaultApp({});
        AppServices::install(backend, nullptr);
        settings.cacheFolder.clear();
        m_service = Database(std::make_shared<docdb::firestore::FirestoreEngine>(settings));
        // Shop shop1 with its manager's profile and the full fill, all written straight to the
        // service.
        run(m_service.document(m_shopPath).set({{"storeName", Value("دكان")}}));
        run(m_service.document("users/shop1").set({{"role", Value("manager")}}));
        fillShop(m_service, m_shopPath);
        // The console has the shop's document from its list, and nothing of its sales.
        const Database app = AppServices::backend().defaultApp()->database();
        // Reading through the application's database gives it the shop's document, as the console
        // would have it.
        ASSERT_TRUE(run(app.document(m_shopPath).get()).exists);
    }

    void TearDown() override { AppServices::reset(); }

    // The deletion's outcome: empty when it ended well, else its error.
    QString deleteShop(std::function<void(qsizetype invoicesDeleted)> onInvoices)
    {
        // Ends at the first DbError the deletion throws; errors of other types are not caught
        // here.
        try {
            run(AuthService().deleteStoreCompletely(
                QStringLiteral("shop1"), [&](const QString &collection, qsizetype deleted) {
                    if (collection == QLatin1String("invoices"))
                        onInvoices(deleted);
                }));
        } catch (const docdb::DbError &error) {
            // An error with no message still returns non-empty text, so a failure never reads as
            // success.
            return error.message().isEmpty() ? QStringLiteral("an error") : error.message();
        }
        return QString();
    }

    testing::EmulatorEnv m_env = testing::EmulatorEnv::fromEnvironment();
    testing::OwnEmulator m_emulator;
    Database m_service; // no cache: the service's own word
    const QString m_shopPath = QStringLiteral("stores/shop1");
};

TEST_F(ShopDeletionOnOwnServiceTest, AServiceFrozenMidwayEndsItWithAnErrorAndTheNextTryEmptiesIt)
{
    // After the first page the service stops answering anything (it accepts connections still).
    const QString outcome = deleteShop([&](qsizetype deleted) {
        // 400 deleted is the end of the first page, as counted in the deletion test above.
        if (deleted == 400)
            m_emulator.pause();
    });
    EXPECT_FALSE(outcome.isEmpty()) << "the deletion reported success with the service frozen";
    // Once the emulator answers again, a second deletion has to succeed in full.
    m_emulator.resume();
    EXPECT_EQ(deleteShop([](qsizetype) {}), QString());
    // Whatever the application still had on its way has landed once the shop's document is gone.
    ASSERT_TRUE(testing::processEventsUntil(
        [&] { return !run(m_service.document(m_shopPath).get()).exists; }, 60));
    for (const char *name : kEmptiedWithTheShop)
        EXPECT_TRUE(run(m_service.collection(m_shopPath + "/" + name).get()).isEmpty()) << name;
    // The manager's profile goes with the shop as well.
    EXPECT_FALSE(run(m_service.document("users/shop1").get()).exists);
}

TEST_F(ShopDeletionOnOwnServiceTest, AServiceGoneMidwayEndsTheDeletionWithAnError)
{
    const QString outcome = deleteShop([&](qsizetype deleted) {
        // Here the emulator is stopped outright at the end of the first page and is not brought
        // back; only the error is checked.
        if (deleted == 400)
            m_emulator.stop();
    });
    EXPECT_FALSE(outcome.isEmpty()) << "the deletion reported success with the service gone";
}

} // namespace
} // namespace zelvanor
