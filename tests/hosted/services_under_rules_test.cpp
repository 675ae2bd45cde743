// The application's own services on the hosted engines, under the deployed access rules: each
// role signs in by its user name and does its work the way its screens do it, and every write
// is found written afterwards.
#include "tests/hosted/emulator_env.h"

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
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "plugins/document_db/error.h"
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

QString randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return digits;
}

class ServicesUnderRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        // The remembered session and the stored-password key stay out of the user's folders.
        QStandardPaths::setTestModeEnabled(true);
        m_engine = std::make_unique<engine::Engine>(engine::EngineProject::forDataFolder());
        host::registerBuiltInPlugins(*m_engine);
        m_backend =
            m_engine->serviceAs<backend::Backend>(QString::fromLatin1(backend::kPluginName));
        backend::BackendOptions options;
        options.projectId = m_env.projectId;
        options.apiKey = QStringLiteral("demo-key");
        m_backend->initializeDefaultApp(options);
        AppServices::install(m_backend, nullptr);
        // What is stored, as the service answers it, never a local estimate.
        auto owner = testing::ownerSettings(m_env);
        owner.cacheFolder.clear();
        m_owner = Database(std::make_shared<docdb::firestore::FirestoreEngine>(owner));
        m_run = randomDigits(8);
        seedAdministrator();
    }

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
        identity::firebase::FirebaseAuthOptions options;
        options.emulatorHost = m_env.authHost;
        auto auth = identity::firebase::FirebaseAuth::create(options);
        const auto user = identity::testing::runAuth(
            auth->createUserWithEmailAndPassword(phoneToEmail(m_adminPhone), m_password));
        ASSERT_TRUE(user.value);
        m_adminId = user.value->uid;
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
        run(auth.logout());
        run(auth.loginWithUsername(username, password));
        const auto uid = m_backend->defaultApp()->auth().currentUser();
        EXPECT_TRUE(uid.has_value());
        const auto user = run(auth.loadAppUser(uid ? uid->uid : QString()));
        EXPECT_TRUE(user.has_value());
        return user.value_or(AppUser{});
    }

    struct Shop
    {
        QString id;
        QString managerName;
        QString managerPhone;
    };

    // The administrator creates a shop account from the console.
    Shop createShop()
    {
        signInAs(m_adminPhone, m_password);
        Shop shop{{}, QStringLiteral("mgr") + m_run, QStringLiteral("0770") + randomDigits(7)};
        shop.id = run(AuthService().createManagerAccount(m_adminId, QStringLiteral("دكان"),
                                                         QStringLiteral("صاحب"), shop.managerName,
                                                         shop.managerPhone, QString(), m_password));
        return shop;
    }

    // The manager adds an employee from his employees screen; the new user name.
    QString addEmployee(const Shop &shop, QString *employeeId = nullptr)
    {
        signInAs(shop.managerName, m_password);
        const QString name = QStringLiteral("emp") + randomDigits(8);
        const QString id = run(AuthService().createEmployeeAccount(
            shop.id, QStringLiteral("عامل"), name, QStringLiteral("0780") + randomDigits(7),
            m_password));
        if (employeeId)
            *employeeId = id;
        return name;
    }

    QString firstIdIn(const QString &path)
    {
        const auto documents = storedIn(path);
        return documents.isEmpty() ? QString() : documents.first().id();
    }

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
    const QString m_adminPhone = QStringLiteral("0750") + randomDigits(7);
    const QString m_password = QStringLiteral("secret-1");
};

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
    run(ChatService(shop.id).sendMessage(true, QStringLiteral("المدير العام"),
                                         QStringLiteral("أهلاً")));

    const AppUser manager = signInAs(shop.managerName, m_password);
    AuthService auth;
    EXPECT_TRUE(run(auth.consumeFirstLogin(manager)));
    EXPECT_TRUE(stored("users/" + shop.id).data.value("welcomedAt").isTimestamp());
    run(auth.updateStoreWhatsapp(shop.id, QStringLiteral("07901234567")));
    EXPECT_EQ(stored("stores/" + shop.id).data.value("whatsapp"), Value("07901234567"));

    QString employeeId;
    const QString employeeName = addEmployee(shop, &employeeId);
    EXPECT_EQ(stored("users/" + employeeId).data.value("storeId"), Value(shop.id));
    EXPECT_TRUE(stored("stores/" + shop.id + "/employees/" + employeeId).exists);
    EXPECT_EQ(stored("usernameIndex/" + employeeName).data.value("phones").arrayValue().size(), 1);
    run(auth.removeEmployee(employeeId, shop.id));
    EXPECT_FALSE(stored("users/" + employeeId).exists);
    EXPECT_FALSE(stored("stores/" + shop.id + "/employees/" + employeeId).exists);

    const StoreDataService data(shop.id);
    const QString tea = run(
        data.addProduct(QStringLiteral("شاي"), QStringLiteral("مواد غذائية"), 2500, 2000, 10, 3));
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
    EXPECT_EQ(storedIn(shopPath + "/inventoryLog").size(), 4); // added, edited, added, deleted
    EXPECT_EQ(storedIn(shopPath + "/expenses").size(), 1);     // the tea bought at a cost

    const ChatService chat(shop.id);
    run(chat.markReadByStore());
    run(chat.sendMessage(false, manager.fullName, QStringLiteral("شكراً")));
    const auto thread = storedIn(shopPath + "/messages");
    ASSERT_EQ(thread.size(), 2);
    for (const auto &message : thread) {
        EXPECT_EQ(message.data.value("readByStore"), Value(true));
        EXPECT_EQ(message.data.value("readByAdmin"), message.data.value("fromAdmin"));
    }
}

TEST_F(ServicesUnderRulesTest, AnEmployeeSellsOnCreditTakesAPaymentAndRestocks)
{
    const Shop shop = createShop();
    run(ChatService(shop.id).sendMessage(true, QStringLiteral("المدير العام"),
                                         QStringLiteral("أهلاً")));
    const QString employeeName = addEmployee(shop);
    const QString tea = run(StoreDataService(shop.id).addProduct(
        QStringLiteral("شاي"), QStringLiteral("مواد غذائية"), 2500, 2000, 10, 3));

    const AppUser employee = signInAs(employeeName, m_password);
    EXPECT_TRUE(run(AuthService().consumeFirstLogin(employee)));
    const StoreDataService data(shop.id);
    run(data.checkout({InvoiceItem{tea, QStringLiteral("شاي"), 2500, 2000, 3}}, 7500, 2500,
                      PaymentMethod::cash, QStringLiteral("زبون"), QStringLiteral("0791"),
                      employee.fullName));
    const QString shopPath = "stores/" + shop.id;
    EXPECT_EQ(storedIn(shopPath + "/invoices").size(), 1);
    EXPECT_EQ(stored(shopPath + "/products/" + tea).data.value("quantity"), Value(7));
    const auto customers = storedIn(shopPath + "/customers");
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers[0].data.value("debt"), Value(5000.0));

    run(data.recordPayment(Customer::fromDoc(customers[0]), 2000));
    EXPECT_EQ(stored(customers[0].path.toString()).data.value("debt"), Value(3000.0));

    // Two first sales to one new phone, both looking it up before either has written: one
    // creates the customer, the other only adds to his balance, which a member may do.
    QCoro::Task<void> first = data.checkout(
        {InvoiceItem{tea, QStringLiteral("شاي"), 2500, 2000, 1}}, 2500, 500, PaymentMethod::cash,
        QStringLiteral("منى"), QStringLiteral("0792"), employee.fullName);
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
    EXPECT_EQ(storedIn(shopPath + "/invoices").size(), 3);
    EXPECT_EQ(storedIn(shopPath + "/payments").size(), 1);
    run(data.restockProduct(tea, QStringLiteral("شاي"), 5, 2100, 2600));
    EXPECT_EQ(stored(shopPath + "/products/" + tea).data.value("quantity"), Value(10));
    EXPECT_EQ(storedIn(shopPath + "/inventoryLog").size(), 2); // added, restocked
    EXPECT_EQ(storedIn(shopPath + "/expenses").size(), 2);     // both purchases
    run(data.runBackup());
    const auto backups = storedIn(shopPath + "/backups");
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].data.value("invoicesCount"), Value(3));

    const ChatService chat(shop.id);
    run(chat.markReadByStore());
    run(chat.sendMessage(false, employee.fullName, QStringLiteral("وصلت البضاعة")));
    EXPECT_EQ(storedIn(shopPath + "/messages").size(), 2);
    for (const auto &message : storedIn(shopPath + "/messages"))
        EXPECT_EQ(message.data.value("readByStore"), Value(true));

    // What the employee's screens do not offer, the rules refuse him as well.
    bool wasRefused = false;
    run(refused(data.deleteProduct(tea, QStringLiteral("شاي")), &wasRefused));
    EXPECT_TRUE(wasRefused);
    EXPECT_TRUE(stored(shopPath + "/products/" + tea).exists);
}

} // namespace
} // namespace zelvanor
