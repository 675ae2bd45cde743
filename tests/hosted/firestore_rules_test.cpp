// The access rules of deploy/firebase/firestore.rules on the emulator, with Auth-emulator users
// of every role: who may read and write which documents.
#include "tests/hosted/emulator_env.h"

#include "plugins/document_db/database.h"
#include "plugins/identity/engines/firebase/firebase_auth.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/plugins/identity/conformance/auth_conformance.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zelvanor::docdb {
namespace {

using testing::EmulatorEnv;

enum class Role { Admin, ManagerA, EmployeeA, ManagerB, SignedOut };

const char *roleName(Role role)
{
    switch (role) {
    case Role::Admin: return "admin";
    case Role::ManagerA: return "manager of A";
    case Role::EmployeeA: return "employee of A";
    case Role::ManagerB: return "manager of B";
    case Role::SignedOut: return "signed out";
    }
    return "?";
}

struct Actor
{
    std::shared_ptr<identity::firebase::FirebaseAuth> auth;
    QString uid;
    std::shared_ptr<DatabaseEngine> engine;
};

class FirestoreRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        m_owner = testing::makeOwnerEngine(m_env);
        const QString run = autoId().toLower();
        for (Role role : {Role::Admin, Role::ManagerA, Role::EmployeeA, Role::ManagerB})
            m_actors[role] = signUp(QStringLiteral("%1.%2@rules.test").arg(int(role)).arg(run));
        m_actors[Role::SignedOut] = Actor{nullptr, {}, testing::makeUserEngine(m_env, [] {
                                              return QString();
                                          })};
        m_storeA = uid(Role::ManagerA);
        m_storeB = uid(Role::ManagerB);
        m_index = QStringLiteral("name-") + run;
        seed();
    }

    Actor signUp(const QString &email)
    {
        identity::firebase::FirebaseAuthOptions options;
        options.emulatorHost = m_env.authHost;
        auto auth = identity::firebase::FirebaseAuth::create(options);
        const auto user = identity::testing::runAuth(
            auth->createUserWithEmailAndPassword(email, QStringLiteral("secret-1")));
        EXPECT_TRUE(user.value);
        std::weak_ptr<identity::Auth> weak = auth;
        // The engine asks the client for its token before each call, as the app does.
        auto tokenEngine = std::make_shared<firestore::FirestoreEngine>([&] {
            firestore::FirestoreSettings s;
            s.projectId = m_env.projectId;
            s.host = m_env.firestoreHost;
            s.useTls = false;
            s.idToken = [weak]() -> QCoro::Task<QString> {
                if (auto a = weak.lock())
                    co_return co_await a->idToken(false);
                co_return QString();
            };
            return s;
        }());
        return Actor{auth, user.value ? user.value->uid : QString(), tokenEngine};
    }

    QString uid(Role role) { return m_actors[role].uid; }

    void seed()
    {
        Database db(m_owner);
        auto profile = [](const char *role, const QString &store) {
            return Map{{"username", Value("u")}, {"role", Value(role)},
                       {"storeId", store.isEmpty() ? Value() : Value(store)},
                       {"fullName", Value("n")}, {"phone", Value("0")}, {"active", Value(true)}};
        };
        testing::run(db.batch()
                         .set(db.document("users/" + uid(Role::Admin)), profile("admin", {}))
                         .set(db.document("users/" + uid(Role::ManagerA)), profile("manager", m_storeA))
                         .set(db.document("users/" + uid(Role::EmployeeA)), profile("employee", m_storeA))
                         .set(db.document("users/" + uid(Role::ManagerB)), profile("manager", m_storeB))
                         .set(db.document("users/temp-" + m_storeA), profile("employee", m_storeA))
                         .set(db.document("stores/" + m_storeA), {{"storeName", Value("A")}, {"whatsapp", Value("")}})
                         .set(db.document("stores/" + m_storeB), {{"storeName", Value("B")}})
                         .set(db.document("stores/" + m_storeA + "/products/p1"), {{"name", Value("p")}})
                         .set(db.document("stores/" + m_storeB + "/products/p1"), {{"name", Value("p")}})
                         .set(db.document("stores/" + m_storeA + "/employees/" + uid(Role::EmployeeA)), profile("employee", m_storeA))
                         .set(db.document("adminSecrets/" + m_storeA), {{"password", Value("secret-1")}})
                         .set(db.document("app_config/version"), {{"latestVersion", Value("1.0.0")}})
                         .set(db.document("usernameIndex/" + m_index), {{"phones", Value(Array{Value("07700000000")})}})
                         .commit());
    }

    // Whether the role may do it: true when it went through, false when the rules refused it.
    bool attempt(Role role, const std::function<QCoro::Task<void>(Database &)> &operation)
    {
        Database db(m_actors[role].engine);
        try {
            testing::run(operation(db));
            return true;
        } catch (const DbError &error) {
            EXPECT_EQ(error.code(), ErrorCode::PermissionDenied) << error.what();
            return false;
        }
    }

    EmulatorEnv m_env = EmulatorEnv::fromEnvironment();
    std::shared_ptr<DatabaseEngine> m_owner;
    std::map<Role, Actor> m_actors;
    QString m_storeA;
    QString m_storeB;
    QString m_index;
};

QCoro::Task<void> getDoc(Database &db, QString path)
{
    co_await db.document(path).get();
}

QCoro::Task<void> listOf(Database &db, QString path)
{
    co_await db.collection(path).get();
}

QCoro::Task<void> setDoc(Database &db, QString path, Map data, bool merge = false)
{
    co_await db.document(path).set(std::move(data), merge);
}

QCoro::Task<void> updateDoc(Database &db, QString path, Map data)
{
    co_await db.document(path).update(std::move(data));
}

QCoro::Task<void> deleteDoc(Database &db, QString path)
{
    co_await db.document(path).remove();
}

TEST_F(FirestoreRulesTest, EachRoleReachesWhatItsWorkNeedsAndNothingElse)
{
    using R = Role;
    const QString a = "stores/" + m_storeA;
    const QString b = "stores/" + m_storeB;
    const QString empA = "users/" + uid(R::EmployeeA);
    auto employeeOf = [](const QString &store, const char *role = "employee") {
        return Map{{"username", Value("e")}, {"role", Value(role)}, {"storeId", Value(store)},
                   {"fullName", Value("e")}, {"phone", Value("1")}, {"active", Value(true)}};
    };
    struct Row
    {
        const char *what;
        std::function<QCoro::Task<void>(Database &)> operation;
        std::vector<std::pair<Role, bool>> allowed; // tried in this order
    };
    const QList<Row> rows = {
        {"read own shop", [=, this](Database &db) { return getDoc(db, a); },
         {{R::Admin, true}, {R::ManagerA, true}, {R::EmployeeA, true}, {R::ManagerB, false}, {R::SignedOut, false}}},
        {"list all shops", [=, this](Database &db) { return listOf(db, "stores"); },
         {{R::Admin, true}, {R::ManagerA, false}, {R::SignedOut, false}}},
        {"set shop's WhatsApp", [=, this](Database &db) { return updateDoc(db, a, {{"whatsapp", Value("0790")}}); },
         {{R::ManagerA, true}, {R::EmployeeA, false}, {R::ManagerB, false}, {R::SignedOut, false}}},
        {"rename the shop", [=, this](Database &db) { return updateDoc(db, a, {{"storeName", Value("X")}}); },
         {{R::ManagerA, false}, {R::Admin, true}}},
        {"read a product of A", [=, this](Database &db) { return getDoc(db, a + "/products/p1"); },
         {{R::Admin, true}, {R::ManagerA, true}, {R::EmployeeA, true}, {R::ManagerB, false}, {R::SignedOut, false}}},
        {"read a product of B", [=, this](Database &db) { return getDoc(db, b + "/products/p1"); },
         {{R::ManagerA, false}, {R::EmployeeA, false}, {R::ManagerB, true}}},
        {"write a product of A", [=, this](Database &db) { return setDoc(db, a + "/products/p2", {{"n", Value(1)}}); },
         {{R::ManagerA, true}, {R::EmployeeA, true}, {R::ManagerB, false}, {R::SignedOut, false}}},
        {"write a product of B", [=, this](Database &db) { return setDoc(db, b + "/products/p2", {{"n", Value(1)}}); },
         {{R::ManagerA, false}, {R::EmployeeA, false}}},
        {"list A's employees", [=, this](Database &db) { return listOf(db, a + "/employees"); },
         {{R::Admin, true}, {R::ManagerA, true}, {R::EmployeeA, false}, {R::ManagerB, false}}},
        {"add an employee to A", [=, this](Database &db) { return setDoc(db, a + "/employees/new1", employeeOf(m_storeA)); },
         {{R::ManagerA, true}, {R::EmployeeA, false}, {R::ManagerB, false}}},
        {"create an employee profile of A", [=, this](Database &db) { return setDoc(db, "users/new-" + m_storeA, employeeOf(m_storeA)); },
         {{R::EmployeeA, false}, {R::ManagerB, false}, {R::ManagerA, true}}},
        {"create a manager profile", [=, this](Database &db) { return setDoc(db, "users/boss-" + m_storeA, employeeOf(m_storeA, "manager")); },
         {{R::ManagerA, false}, {R::Admin, true}}},
        {"create a profile for B", [=, this](Database &db) { return setDoc(db, "users/b-" + m_storeA, employeeOf(m_storeB)); },
         {{R::ManagerA, false}}},
        {"read own profile", [=, this](Database &db) { return getDoc(db, empA); },
         {{R::EmployeeA, true}, {R::ManagerA, true}, {R::Admin, true}, {R::ManagerB, false}, {R::SignedOut, false}}},
        {"read the manager's profile", [=, this](Database &db) { return getDoc(db, "users/" + uid(R::ManagerA)); },
         {{R::EmployeeA, false}, {R::ManagerB, false}}},
        {"record the welcome", [=, this](Database &db) { return updateDoc(db, empA, {{"welcomedAt", Value::serverTimestamp()}}); },
         {{R::EmployeeA, true}}},
        {"change own role", [=, this](Database &db) { return updateDoc(db, empA, {{"role", Value("manager")}}); },
         {{R::EmployeeA, false}}},
        {"read a stored password", [=, this](Database &db) { return getDoc(db, "adminSecrets/" + m_storeA); },
         {{R::Admin, true}, {R::ManagerA, false}, {R::EmployeeA, false}, {R::SignedOut, false}}},
        {"write a stored password", [=, this](Database &db) { return setDoc(db, "adminSecrets/" + m_storeA, {{"password", Value("x")}}); },
         {{R::ManagerA, false}, {R::Admin, true}}},
        {"read the published version", [=, this](Database &db) { return getDoc(db, "app_config/version"); },
         {{R::Admin, true}, {R::ManagerA, true}, {R::EmployeeA, true}, {R::SignedOut, false}}},
        {"publish a version", [=, this](Database &db) { return setDoc(db, "app_config/version", {{"latestVersion", Value("2.0.0")}}); },
         {{R::ManagerA, false}, {R::EmployeeA, false}, {R::Admin, true}}},
        {"read a user-name entry", [=, this](Database &db) { return getDoc(db, "usernameIndex/" + m_index); },
         {{R::SignedOut, true}, {R::EmployeeA, true}}},
        {"list the user-name entries", [=, this](Database &db) { return listOf(db, "usernameIndex"); },
         {{R::SignedOut, false}, {R::ManagerA, false}}},
        {"index a new phone", [=, this](Database &db) { return setDoc(db, "usernameIndex/" + m_index, {{"phones", Value::arrayUnion({Value("07711111111")})}}, true); },
         {{R::SignedOut, false}, {R::EmployeeA, false}, {R::ManagerA, true}, {R::Admin, true}}},
        {"remove an employee of A", [=, this](Database &db) { return deleteDoc(db, "users/temp-" + m_storeA); },
         {{R::ManagerB, false}, {R::EmployeeA, false}, {R::ManagerA, true}}},
    };
    for (const Row &row : rows) {
        for (const auto &[role, allowed] : row.allowed) {
            EXPECT_EQ(attempt(role, row.operation), allowed)
                << roleName(role) << ": " << row.what;
        }
    }
}

} // namespace
} // namespace zelvanor::docdb
