/*
 * Checks that AuthService's account creation, employee removal, shop loading, live lists and
 * first-login welcome leave exactly the documents, index entries and sign-in state expected. Each
 * test starts with the administrator signed in on the default app and with the number of apps the
 * backend had made so far, so later checks see only the temporary apps the service itself made and
 * removed. Results are read straight from the backend database rather than through the service.
 * Passwords passed through secret() are also checked against the captured log by the fixture's
 * TearDown.
 */
#include "tests/app/services/accounts_fixture.h"

#include <QRegularExpression>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

class AuthServiceAccountsTest : public AccountsTest
{
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        m_admin = signInAdmin();
        // Taken after signInAdmin, whose seeding makes and deletes its own seed app, so
        // expectTemporaryAppsGone counts only the service's apps.
        m_appsBefore = m_backend->appsCreated().size();
    }

    // Returns the new shop's id, which is also the manager's uid: the tests read both stores/<id>
    // and users/<id> with it. The password goes through secret() so the log is checked for it.
    QString createShop(const QString &username = QStringLiteral("Ali"),
                       const QString &phone = QStringLiteral("0770 123 4567"),
                       const QString &password = QStringLiteral("manager-pass"))
    {
        return run(m_service->createManagerAccount(m_admin, "محل النور", "علي حسن", username, phone,
                                                   "ali@example.com", secret(password)));
    }

    // The temporary apps made since the set-up: each named as required and gone again.
    void expectTemporaryAppsGone(qsizetype expected)
    {
        // mid(m_appsBefore) drops the apps made during set-up, leaving only those made by the
        // service in this test.
        const QStringList made = m_backend->appsCreated().mid(m_appsBefore);
        EXPECT_EQ(made.size(), expected);
        static const QRegularExpression name("^secondary_\\d+_\\d+$");
        for (const QString &app : made) {
            EXPECT_TRUE(name.match(app).hasMatch()) << app.toStdString();
            // A null app means the service deleted the temporary app again, on success and on
            // failure alike.
            EXPECT_EQ(m_backend->backend().app(app), nullptr) << app.toStdString();
        }
    }

    QString m_admin;
    qsizetype m_appsBefore = 0;
};

} // namespace

TEST_F(AuthServiceAccountsTest, AManagerAccountWritesTheShopProfileIndexAndSealedCopy)
{
    const QString id = createShop();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(signedInUid(), m_admin);
    // One manager creation makes exactly one temporary app, while the administrator stays signed
    // in on the default app.
    expectTemporaryAppsGone(1);

    const Store store = Store::fromDoc(getDoc("stores/" + id));
    EXPECT_EQ(store, (Store{id, "محل النور", "علي حسن", "Ali", "0770 123 4567", "ali@example.com", ""}));
    const docdb::DocumentSnapshot storeDoc = getDoc("stores/" + id);
    EXPECT_EQ(storeDoc.data["createdBy"], docdb::Value(m_admin));
    EXPECT_TRUE(storeDoc.data["createdAt"].isTimestamp());

    const docdb::DocumentSnapshot userDoc = getDoc("users/" + id);
    const AppUser manager = AppUser::fromDoc(userDoc);
    EXPECT_EQ(manager.username, "Ali");
    EXPECT_EQ(manager.role, AppRole::manager);
    EXPECT_EQ(manager.storeId, id);
    EXPECT_EQ(manager.fullName, "علي حسن");
    EXPECT_EQ(manager.phone, "0770 123 4567");
    EXPECT_TRUE(manager.active);
    EXPECT_TRUE(manager.createdAt.has_value());
    EXPECT_EQ(manager.welcomedAt, std::nullopt);
    EXPECT_EQ(userDoc.data["createdBy"], docdb::Value(m_admin));

    // The index key is the trimmed, lower-cased user name ("Ali" to "ali") and the phone keeps
    // only its digits: "0770 123 4567" becomes "07701234567".
    EXPECT_EQ(getDoc("usernameIndex/ali").data,
              (docdb::Map{{"phones", docdb::Array{"07701234567"}}}));
    const docdb::DocumentSnapshot secretDoc = getDoc("adminSecrets/" + id);
    EXPECT_EQ(secretDoc.data.keys(), QStringList({"password"}));
    // Only a sealed form is stored, yet getStoredPassword gives back the plain password.
    EXPECT_TRUE(secretDoc.data["password"].stringValue().startsWith("sealed:v1:"));
    EXPECT_EQ(run(m_service->getStoredPassword(id)), "manager-pass");

    // The new manager signs in by his user name, as typed in any case.
    run(m_service->logout());
    // " ali " is trimmed and lower-cased to reach the index entry written above.
    run(m_service->loginWithUsername(" ali ", "manager-pass"));
    EXPECT_EQ(signedInUid(), id);
}

TEST_F(AuthServiceAccountsTest, AnEmployeeAccountWritesItsProfileTwiceAndItsIndexEntry)
{
    const QString shop = createShop();
    const QString id = run(m_service->createEmployeeAccount(shop, "سارة", "Sara ", "0780-555",
                                                            secret("employee-pass")));
    EXPECT_EQ(signedInUid(), m_admin);
    // Two temporary apps: one for the shop's manager and one for this employee.
    expectTemporaryAppsGone(2);

    // The employee profile is written both under users and under the shop's employees, with the
    // user name kept as typed ("Sara ") and createdBy set to the shop id, not the administrator.
    for (const QString &path : {"users/" + id, "stores/" + shop + "/employees/" + id}) {
        const docdb::DocumentSnapshot doc = getDoc(path);
        const AppUser employee = AppUser::fromDoc(doc);
        EXPECT_EQ(employee.id, id);
        EXPECT_EQ(employee.username, "Sara ");
        EXPECT_EQ(employee.role, AppRole::employee);
        EXPECT_EQ(employee.storeId, shop);
        EXPECT_EQ(employee.fullName, "سارة");
        EXPECT_EQ(employee.phone, "0780-555");
        EXPECT_TRUE(employee.active);
        EXPECT_EQ(doc.data["createdBy"], docdb::Value(shop));
        EXPECT_TRUE(doc.data["createdAt"].isTimestamp());
    }
    // The index key is "sara" and "0780-555" is stored as the digits "0780555"; employees get no
    // sealed password copy.
    EXPECT_EQ(getDoc("usernameIndex/sara").data["phones"], docdb::Value(docdb::Array{"0780555"}));
    EXPECT_FALSE(getDoc("adminSecrets/" + id).exists);
}

TEST_F(AuthServiceAccountsTest, AccountsSharingAUserNameEachAddTheirPhone)
{
    const QString shop = createShop("ali", "111");
    // " ALI" normalises to the same "ali" entry, so its phone "2-2-2" (digits "222") is appended
    // after "111".
    run(m_service->createEmployeeAccount(shop, "a", " ALI", "2-2-2", "pass-123456"));
    EXPECT_EQ(getDoc("usernameIndex/ali").data["phones"], docdb::Value(docdb::Array{"111", "222"}));
}

TEST_F(AuthServiceAccountsTest, AUsedPhoneFailsTheCreationAndWritesNothing)
{
    const QString shop = createShop("ali", "0770 123 4567");
    const qsizetype users = countOf("users");
    const auto index = getDoc("usernameIndex/ali").data;
    // Commit count before the failures, to show that neither failing creation commits anything.
    const qsizetype commits = m_backend->database().commits.size();

    // "07701234567" and "+0770-123-4567" both reduce to the shop's phone digits, so the identity
    // already exists at that address for the employee and for the new manager.
    EXPECT_EQ(failureOf(m_service->createEmployeeAccount(shop, "x", "ali", "07701234567",
                                                         "pass-123456")),
              "هذا الرقم مستخدم من قبل بحساب ثاني");
    EXPECT_EQ(failureOf(m_service->createManagerAccount(m_admin, "s", "o", "new", "+0770-123-4567",
                                                        "", "pass-123456")),
              "هذا الرقم مستخدم من قبل بحساب ثاني");
    EXPECT_EQ(m_backend->database().commits.size(), commits);
    EXPECT_EQ(countOf("users"), users);
    EXPECT_EQ(countOf("stores/" + shop + "/employees"), 0);
    EXPECT_EQ(getDoc("usernameIndex/ali").data, index);
    EXPECT_FALSE(getDoc("usernameIndex/new").exists);
    EXPECT_EQ(signedInUid(), m_admin);
    // The shop plus each failed attempt: a failing creation still makes and removes its temporary
    // app.
    expectTemporaryAppsGone(3);
}

TEST_F(AuthServiceAccountsTest, AWeakPasswordFailsTheCreation)
{
    const QString shop = createShop();
    // "12345" has five characters, one short of the six the weak-password message asks for.
    EXPECT_EQ(failureOf(m_service->createEmployeeAccount(shop, "x", "x", "999", "12345")),
              "كلمة السر ضعيفة، لازم تكون 6 أحرف على الأقل");
    EXPECT_EQ(signedInUid(), m_admin);
    expectTemporaryAppsGone(2);
}

TEST_F(AuthServiceAccountsTest, OtherIdentityErrorsPassUnchanged)
{
    const QString shop = createShop();
    // No digits: the address has no local part.
    const std::string failure =
        failureOf(m_service->createEmployeeAccount(shop, "x", "x", "no digits", "pass-123456"));
    // "no digits" gives an address with an empty local part; the resulting error is not an
    // AuthFailure, so failureOf reports it with the "other: " prefix, checked here with rfind at
    // position 0.
    EXPECT_EQ(failure.rfind("other: ", 0), 0u) << failure;
    expectTemporaryAppsGone(2);
    EXPECT_EQ(signedInUid(), m_admin);
}

TEST_F(AuthServiceAccountsTest, AnEmptyUserNameWritesNoIndexEntry)
{
    const QString shop = createShop();
    const qsizetype entries = countOf("usernameIndex");
    // "   " trims to nothing, so no index entry is written; the employee can still sign in with
    // the phone digits "07901".
    const QString id = run(m_service->createEmployeeAccount(shop, "x", "   ", "0790 1", "pass-123456"));
    EXPECT_EQ(countOf("usernameIndex"), entries);
    run(m_service->logout());
    run(m_service->loginWithUsername("07901", "pass-123456"));
    EXPECT_EQ(signedInUid(), id);
}

TEST_F(AuthServiceAccountsTest, ARemovedEmployeeCannotSignInNorBeCreatedAgain)
{
    const QString shop = createShop();
    const QString id = run(m_service->createEmployeeAccount(shop, "x", "sara", "0780", "pass-123456"));
    run(m_service->removeEmployee(id, shop));
    EXPECT_FALSE(getDoc("users/" + id).exists);
    EXPECT_FALSE(getDoc("stores/" + shop + "/employees/" + id).exists);
    // Removal deletes both profile documents in one commit of two writes, yet leaves the phone in
    // the index and the identity in place.
    EXPECT_EQ(getDoc("usernameIndex/sara").data["phones"], docdb::Value(docdb::Array{"0780"}));
    EXPECT_EQ(m_backend->database().commits.last().size(), 2);

    // The identity at the phone's address survives removal, so the same phone cannot be used
    // again.
    EXPECT_EQ(failureOf(m_service->createEmployeeAccount(shop, "x", "sara", "0780", "pass-123456")),
              "هذا الرقم مستخدم من قبل بحساب ثاني");
    run(m_service->logout());
    // The index still points at the phone, whose identity now has no users document, giving the
    // not-registered failure.
    EXPECT_EQ(failureOf(m_service->loginWithUsername("sara", "pass-123456")),
              "هذا الحساب غير مسجل بالنظام");
}

TEST_F(AuthServiceAccountsTest, TheShopsWhatsappNumberIsSetAsTyped)
{
    const QString shop = createShop();
    // The number is stored untrimmed.
    run(m_service->updateStoreWhatsapp(shop, " +964 770 "));
    EXPECT_EQ(run(m_service->loadStore(shop))->whatsapp, " +964 770 ");
    // Updating a shop that does not exist fails and, as the next line checks, creates no document.
    EXPECT_NE(failureOf(m_service->updateStoreWhatsapp("noSuchShop", "1")), "no failure");
    EXPECT_FALSE(getDoc("stores/noSuchShop").exists);
}

TEST_F(AuthServiceAccountsTest, LoadsGiveNoneForMissingDocuments)
{
    const QString shop = createShop();
    EXPECT_EQ(run(m_service->loadStore(shop))->storeName, "محل النور");
    EXPECT_EQ(run(m_service->loadAppUser(shop))->role, AppRole::manager);
    // An empty id and a path with a slash do not name a single document; the loads still give none
    // rather than throwing.
    for (const QString &id : {QStringLiteral("missing"), QString(), QStringLiteral("a/b")}) {
        EXPECT_EQ(run(m_service->loadStore(id)), std::nullopt);
        EXPECT_EQ(run(m_service->loadAppUser(id)), std::nullopt);
    }
}

TEST_F(AuthServiceAccountsTest, LiveListsComeNewestFirstAndReportUnreadableDocuments)
{
    QList<QList<Store>> shops;
    QList<QList<AppUser>> employees;
    QStringList errors;
    // Subscribed before any shop exists, so the first deliveries are partial lists; the checks
    // below wait for the list of two.
    Subscription allShops = m_service->watchAllStores(
        [&](const QList<Store> &list) { shops.append(list); });
    const QString first = createShop("a", "1");
    const QString second = createShop("b", "2");
    Subscription staff = m_service->watchEmployees(
        first, [&](const QList<AppUser> &list) { employees.append(list); },
        [&](const std::exception &error) { errors.append(error.what()); });
    const QString older = run(m_service->createEmployeeAccount(first, "x", "x", "10", "pass-123456"));
    const QString newer = run(m_service->createEmployeeAccount(first, "y", "y", "11", "pass-123456"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !shops.isEmpty() && shops.last().size() == 2; }));
    // Newest first: the later shop comes before the earlier one, and below the later employee
    // before the earlier one.
    EXPECT_EQ(shops.last().at(0).id, second);
    EXPECT_EQ(shops.last().at(1).id, first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !employees.isEmpty() && employees.last().size() == 2; }));
    EXPECT_EQ(employees.last().at(0).id, newer);
    EXPECT_EQ(employees.last().at(1).id, older);

    // The unknown role "boss" cannot be parsed, so the watcher's error callback gets the parse
    // message instead of a list.
    setDoc("stores/" + first + "/employees/bad",
           {{"username", "b"}, {"role", "boss"}, {"createdAt", docdb::Timestamp::now()}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.last(), "Unknown role: boss");
}

TEST_F(AuthServiceAccountsTest, TheWelcomeIsDueOnlyAfterTheCutOffAndOnlyOnce)
{
    // Local-time cut-off; a profile is due only if created strictly after it.
    const QDateTime cutoff(QDate(2026, 8, 9), QTime(0, 0), Qt::LocalTime);
    struct Case
    {
        const char *id;
        std::optional<QDateTime> createdAt;
        std::optional<QDateTime> welcomedAt;
        bool due;
    };
    // Exactly at the cut-off is not due, one second after is, earlier or missing creation times
    // are not, and a profile already welcomed is not due again.
    const QList<Case> cases = {
        {"atCutoff", cutoff, std::nullopt, false},
        {"secondLater", cutoff.addSecs(1), std::nullopt, true},
        {"before", cutoff.addDays(-30), std::nullopt, false},
        {"noCreatedAt", std::nullopt, std::nullopt, false},
        {"welcomedAlready", cutoff.addDays(1), cutoff.addDays(2), false},
    };
    for (const Case &c : cases) {
        docdb::Map data = profile("manager", "s1");
        if (c.createdAt)
            data.insert("createdAt", docdb::Timestamp::fromDateTime(*c.createdAt));
        if (c.welcomedAt)
            data.insert("welcomedAt", docdb::Timestamp::fromDateTime(*c.welcomedAt));
        setDoc(QStringLiteral("users/") + c.id, data);
        const AppUser user = *run(m_service->loadAppUser(c.id));
        // consumeFirstLogin returns whether the welcome is due and records welcomedAt when it is.
        EXPECT_EQ(run(m_service->consumeFirstLogin(user)), c.due) << c.id;
        const AppUser after = *run(m_service->loadAppUser(c.id));
        // welcomedAt is present afterwards only if it was due now or had already been set.
        EXPECT_EQ(after.welcomedAt.has_value(), c.due || c.welcomedAt.has_value()) << c.id;
        // With welcomedAt stored, a second call on the reloaded profile is never due.
        EXPECT_FALSE(run(m_service->consumeFirstLogin(after))) << c.id;
    }
}
