/*
 * Checks how loginWithUsername turns a typed name into sign-in addresses and how it judges the
 * account it reaches, plus phoneToEmail and the sign-in state subscription. Accounts are seeded
 * directly with createIdentity and setDoc, never through the service, and tried() reads the
 * addresses the backend's auth recorded for each attempt in order. A name is first tried as its
 * own address, then through the phones listed in its index document. Every refused account must
 * end signed out.
 */
#include "tests/app/services/accounts_fixture.h"

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

class AuthServiceLoginTest : public AccountsTest
{
protected:
    QString address(const QString &local) const { return local + "@" + kDomain; }

    // A manager whose shop exists, signed in by the phone's address.
    QString seedManager(const QString &phone, const QString &password, bool active = true)
    {
        // The identity lives at the phone's address; the profile's storeId is the uid, matching
        // the store document written here.
        const QString uid = createIdentity(phoneToEmail(phone), password);
        setDoc("stores/" + uid, {{"storeName", "محل"}});
        setDoc("users/" + uid, profile("manager", uid, active));
        return uid;
    }

    void index(const QString &name, const QStringList &phones)
    {
        docdb::Array values;
        for (const QString &phone : phones)
            values.append(phone);
        setDoc("usernameIndex/" + name, {{"phones", values}});
    }

    // Every address a sign-in was attempted at, in order.
    QStringList tried() const { return m_backend->auth().signInAddresses; }
};

} // namespace

TEST(PhoneToEmail, KeepsOnlyTheAsciiDigitsAtThePseudoDomain)
{
    const QString domain = QString::fromUtf8(deployment::kSignInDomain);
    // A non-empty domain keeps the expected addresses from being a bare "@".
    ASSERT_FALSE(domain.isEmpty());
    // Only ASCII digits survive: "+964 770-123 4567" gives "9647701234567", and an empty phone
    // gives an empty local part.
    const QList<QPair<QString, QString>> cases = {
        {"07701234567", "07701234567"},
        {"+964 770-123 4567", "9647701234567"},
        {"٠٧٧٠ 12", "12"}, // Arabic-Indic digits are not ASCII digits
        {"(0770) 1", "07701"},
        {"", ""},
    };
    for (const auto &[phone, digits] : cases)
        EXPECT_EQ(phoneToEmail(phone), digits + "@" + domain) << phone.toStdString();
}

TEST_F(AuthServiceLoginTest, AnEmptyUserNameIsRefusedBeforeAnyAttempt)
{
    for (const QString &name : {QString(), QStringLiteral("   "), QStringLiteral("\t\n")})
        EXPECT_EQ(failureOf(m_service->loginWithUsername(name, "whatever")), "أدخل اليوزر");
    // Blank names fail before any sign-in attempt is recorded.
    EXPECT_TRUE(tried().isEmpty());
}

TEST_F(AuthServiceLoginTest, TheUserNameIsTrimmedAndLowerCasedForTheAddressAndTheIndex)
{
    const QString password = secret("pass-123456");
    // An account under the user name's own address, signed in at the first attempt.
    const QString legacy = createIdentity(address("ali"), password);
    setDoc("users/" + legacy, profile("admin"));
    // "  ALI " is trimmed and lower-cased to "ali", whose own address succeeds at the first
    // attempt.
    run(m_service->loginWithUsername("  ALI ", password));
    EXPECT_EQ(tried(), QStringList({address("ali")}));
    EXPECT_EQ(signedInUid(), legacy);

    run(m_service->logout());
    m_backend->auth().signInAddresses.clear();
    // No such address: the index document of the normalised name gives the phone.
    const QString manager = seedManager("0770 111", password);
    index("omar", {"0770111"});
    // " Omar\t" normalises to "omar": its address fails, then the index phone "0770111" succeeds
    // on the second attempt.
    run(m_service->loginWithUsername(" Omar\t", password));
    EXPECT_EQ(tried(), QStringList({address("omar"), address("0770111")}));
    EXPECT_EQ(signedInUid(), manager);
}

TEST_F(AuthServiceLoginTest, TheDigitsOfThePhoneTypedAsTheUserNameSignInAtOnce)
{
    const QString password = secret("pass-123456");
    const QString uid = seedManager("+964 770 222", password);
    // A name of digits is already the phone's local part, matching phoneToEmail("+964 770 222"),
    // so one attempt suffices.
    run(m_service->loginWithUsername("964770222", password));
    EXPECT_EQ(tried(), QStringList({phoneToEmail("964770222")}));
    EXPECT_EQ(signedInUid(), uid);
}

TEST_F(AuthServiceLoginTest, AtMostFiveIndexedPhonesAreTried)
{
    const QString password = secret("pass-123456");
    seedManager("6666", password); // the sixth phone
    seedManager("7777", password); // the seventh
    index("sara", {"1111", "2222", "3333", "4444", "5555", "6666", "7777"});
    EXPECT_EQ(failureOf(m_service->loginWithUsername("sara", password)),
              "اليوزر أو كلمة السر غير صحيحة");
    // The name's address plus the first five indexed phones: six attempts, so the sixth and
    // seventh phones, whose accounts would accept the password, are never reached.
    EXPECT_EQ(tried(), QStringList({address("sara"), address("1111"), address("2222"),
                                    address("3333"), address("4444"), address("5555")}));
    EXPECT_EQ(signedInUid(), std::nullopt);
}

TEST_F(AuthServiceLoginTest, AWrongPasswordWithTwoPhonesMakesThreeAttempts)
{
    seedManager("1111", secret("right-pass"));
    seedManager("2222", "right-pass");
    index("ali", {"1111", "2222"});
    EXPECT_EQ(failureOf(m_service->loginWithUsername("ali", "wrong-pass")),
              "اليوزر أو كلمة السر غير صحيحة");
    // One attempt for the name's address and one per indexed phone: 1 + 2 = 3.
    EXPECT_EQ(tried().size(), 3);
    EXPECT_EQ(signedInUid(), std::nullopt);
}

TEST_F(AuthServiceLoginTest, ANameWithoutAddressOrIndexFailsAfterOneAttempt)
{
    for (const QString &name : {QStringLiteral("nobody"), QStringLiteral("a/b"),
                                QStringLiteral("..")}) {
        m_backend->auth().signInAddresses.clear();
        EXPECT_EQ(failureOf(m_service->loginWithUsername(name, "x-123456")),
                  "اليوزر أو كلمة السر غير صحيحة")
            << name.toStdString();
        // With no index document, including names that are not single document ids, only the
        // name's own address is tried.
        EXPECT_EQ(tried().size(), 1);
    }
}

TEST_F(AuthServiceLoginTest, AnInactiveAccountStopsAtTheFirstAcceptedAttempt)
{
    const QString password = secret("pass-123456");
    seedManager("1111", "other-pass");
    seedManager("2222", password, /*active=*/false);
    seedManager("3333", password);
    index("ali", {"1111", "2222", "3333"});
    EXPECT_EQ(failureOf(m_service->loginWithUsername("ali", password)),
              "هذا الحساب موقوف، راجع الإدارة");
    // "1111" refuses the password, "2222" accepts it but is inactive, which ends the search before
    // "3333".
    EXPECT_EQ(tried(), QStringList({address("ali"), address("1111"), address("2222")}));
    EXPECT_EQ(signedInUid(), std::nullopt);
}

TEST_F(AuthServiceLoginTest, AnAccountTheSystemCannotUseIsSignedOutWithItsReason)
{
    const QString password = secret("pass-123456");
    struct Case
    {
        const char *phone;
        std::optional<docdb::Map> profile; // none: no users document
        bool withStore;
        std::string failure;
    };
    // Each account accepts the password; the service then refuses it for a missing profile, a
    // manager or employee without storeId, a storeId naming no store (empty or with a slash
    // included), or an inactive administrator.
    const QList<Case> cases = {
        {"1001", std::nullopt, true, "هذا الحساب غير مسجل بالنظام"},
        {"1002", profile("manager"), true, "الحساب غير مرتبط بأي محل"},
        {"1003", profile("employee"), true, "الحساب غير مرتبط بأي محل"},
        {"1004", profile("employee", "missingShop"), false, "بيانات المحل غير موجودة"},
        {"1005", profile("manager", ""), false, "بيانات المحل غير موجودة"},
        {"1006", profile("manager", "x/y"), false, "بيانات المحل غير موجودة"},
        {"1007", profile("admin", std::nullopt, false), false, "هذا الحساب موقوف، راجع الإدارة"},
    };
    for (const Case &c : cases) {
        const QString uid = createIdentity(phoneToEmail(c.phone), password);
        if (c.profile)
            setDoc("users/" + uid, *c.profile);
        if (c.withStore)
            setDoc("stores/" + uid, {{"storeName", "x"}});
        const int signOutsBefore = m_backend->auth().signOuts;
        EXPECT_EQ(failureOf(m_service->loginWithUsername(c.phone, password)), c.failure)
            << c.phone;
        EXPECT_EQ(signedInUid(), std::nullopt) << c.phone;
        // A refused account is signed out exactly once.
        EXPECT_EQ(m_backend->auth().signOuts, signOutsBefore + 1) << c.phone;
    }
}

TEST_F(AuthServiceLoginTest, TheAdministratorNeedsNoShopAndStaysSignedIn)
{
    const QString password = secret("pass-123456");
    const QString uid = createIdentity(address("boss"), password);
    setDoc("users/" + uid, profile("admin"));
    run(m_service->loginWithUsername("boss", password));
    EXPECT_EQ(signedInUid(), uid);
    // An administrator needs no storeId or store document and is never signed out.
    EXPECT_EQ(m_backend->auth().signOuts, 0);
    run(m_service->logout());
    EXPECT_EQ(signedInUid(), std::nullopt);
}

TEST_F(AuthServiceLoginTest, AnUnreadableProfileIsRefusedAndSignedOut)
{
    const QString password = secret("pass-123456");
    const struct
    {
        const char *name;
        docdb::Map profile;
    } cases[] = {
        {"unknown role", {{"username", "odd"}, {"role", "owner"}}},
        {"no user name", {{"role", "manager"}}},
        {"active as a text", {{"username", "odd"}, {"role", "manager"}, {"active", "yes"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index in the array, found by pointer difference, gives each case its own name
        // and address.
        const QString name = QStringLiteral("odd") + QString::number(&c - cases);
        const QString uid = createIdentity(address(name), password);
        setDoc("users/" + uid, c.profile);
        const int signOutsBefore = m_backend->auth().signOuts;
        EXPECT_EQ(failureOf(m_service->loginWithUsername(name, password)),
                  "بيانات محفوظة بشكل غير صحيح، راجع الإدارة");
        EXPECT_EQ(signedInUid(), std::nullopt);
        EXPECT_EQ(m_backend->auth().signOuts, signOutsBefore + 1);
    }
}

TEST_F(AuthServiceLoginTest, TheSignInStateReportsNowAndThenEveryChange)
{
    QList<std::optional<QString>> states;
    Subscription watch = m_service->authStateChanges(
        [&](const std::optional<identity::User> &user) {
            states.append(user ? std::optional<QString>(user->uid) : std::nullopt);
        });
    // The current state, signed out, is delivered once right after subscribing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() == 1; }));
    EXPECT_EQ(states.first(), std::nullopt);

    const QString password = secret("pass-123456");
    const QString uid = createIdentity(address("boss"), password);
    setDoc("users/" + uid, profile("admin"));
    run(m_service->loginWithUsername("boss", password));
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() == 2; }));
    EXPECT_EQ(states.last(), uid);
    run(m_service->logout());
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() == 3; }));
    EXPECT_EQ(states.last(), std::nullopt);

    watch.cancel();
    // After cancel no further change is delivered; the 50 ms wait gives any late delivery time to
    // arrive.
    run(m_service->loginWithUsername("boss", password));
    QTest::qWait(50);
    EXPECT_EQ(states.size(), 3);
}
