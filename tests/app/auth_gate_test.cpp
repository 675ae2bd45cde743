/*
 * Drives an AuthGate over the accounts fixture's backend and checks which SessionRoute it settles
 * on for each kind of user and profile. WatchedGate records the route names a gate passes through,
 * folding repeats, so each test can check the sequence while allowing an optional leading splash.
 * The seeding helpers write identities and profile documents first. A test then either signs in
 * before building the gate, so the gate resolves an existing session, or types on the sign-in page
 * the gate shows. Sign-ins hash passwords, so route waits allow up to thirty seconds.
 */
#include "app/auth_gate.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/shell/app_shell.h"
#include "app/session_resolver.h"
#include "tests/app/services/accounts_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

// Gives each route the text stored in WatchedGate::routes; "?" is reached only for a value outside
// the enumeration.
const char *routeName(SessionRoute route)
{
    switch (route) {
    case SessionRoute::splash:
        return "splash";
    case SessionRoute::login:
        return "login";
    case SessionRoute::welcome:
        return "welcome";
    case SessionRoute::shell:
        return "shell";
    case SessionRoute::adminHome:
        return "adminHome";
    }
    return "?";
}

// A gate with the routes it went through, repeats folded.
struct WatchedGate
{
    // The starting route is recorded before connecting, so a gate that is already on its final
    // route still has one entry. The gate is the connection's context, so the connection ends with
    // the gate.
    WatchedGate()
    {
        record(gate.route());
        QObject::connect(&gate, &AuthGate::routeChanged, &gate,
                         [this](SessionRoute route) { record(route); });
    }
    void record(SessionRoute route)
    {
        // Only consecutive repeats are dropped: splash, splash, login records as splash, login,
        // while a route that comes back after another one is appended again.
        if (routes.isEmpty() || routes.last() != routeName(route))
            routes.append(routeName(route));
    }
    // A sign-in hashes the password: on a busy machine it takes seconds.
    bool reaches(SessionRoute route) const
    {
        // qWaitFor keeps processing events while it polls, so the gate's asynchronous resolution
        // can advance; it returns false after 30000 ms.
        return QTest::qWaitFor([&] { return gate.route() == route; }, 30000);
    }
    AuthGate gate;
    QStringList routes;
};

// Adds seeding and sign-in helpers on top of the backend, service and document helpers of
// AccountsTest.
class AuthGateTest : public AccountsTest
{
protected:
    // Signs in directly through the identity service and waits for it, bypassing both the sign-in
    // page and the service's user-name lookup.
    void signIn(const QString &email, const QString &password)
    {
        run(m_backend->backend().defaultApp()->auth().signInWithEmailAndPassword(email, password));
    }

    // A shop and its manager whose profile was made at `createdAt`.
    QString seedManager(const QString &phone, const QDateTime &createdAt)
    {
        // The identity's email comes from the phone through phoneToEmail, and the shop document is
        // stored under the same uid as the manager.
        const QString uid = createIdentity(phoneToEmail(phone), secret("manager-pass"));
        setDoc("stores/" + uid, {{"storeName", "محل النور"}});
        docdb::Map data = profile("manager", uid);
        data.insert("fullName", "علي");
        // The gate compares this time with the welcome cut-off, which decides between the welcome
        // page and the shell.
        data.insert("createdAt", docdb::Timestamp::fromDateTime(createdAt));
        setDoc("users/" + uid, data);
        return uid;
    }

    // An identity a user signs in to with that user name, and its profile as given.
    QString seedUser(const QString &username, const docdb::Map &profileData)
    {
        // Sign-ins by user name use "<username>@" followed by kDomain as the identity's email, so
        // the page can find this identity.
        const QString uid =
            createIdentity(username + QLatin1Char('@') + kDomain, secret("sami-pass"));
        // An empty map writes no profile document at all, which is the "no profile" refusal case.
        if (!profileData.isEmpty())
            setDoc("users/" + uid, profileData);
        return uid;
    }
};

// The gate's sign-in page, as the user finds it in front.
LoginScreen *shownLoginPage(AuthGate &gate)
{
    // The gate can hold more than one LoginScreen. The one visible relative to the gate is the one
    // in front, and nullptr means none is shown.
    for (LoginScreen *page : gate.findChildren<LoginScreen *>()) {
        if (page->isVisibleTo(&gate))
            return page;
    }
    return nullptr;
}

// The widgets are found by object name; if one is renamed, findChild returns null and the test
// crashes here rather than failing cleanly.
void typeAndSubmit(LoginScreen *page, const QString &user, const QString &password)
{
    page->findChild<QLineEdit *>("usernameField")->setText(user);
    page->findChild<QLineEdit *>("passwordField")->setText(password);
    QTest::mouseClick(page->findChild<QPushButton *>("signInButton"), Qt::LeftButton);
}

} // namespace

TEST_F(AuthGateTest, NobodySignedInLeadsToTheSignInPage)
{
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    EXPECT_EQ(watched.routes.last(), "login");
    // At most a splash, while the first state is unknown, and then the sign-in page.
    EXPECT_LE(watched.routes.size(), 2); // a splash only while the first state is unknown
}

TEST_F(AuthGateTest, TheAdministratorGoesStraightToHisConsole)
{
    // The sign-in happens before the gate exists, so the gate starts from a session that is
    // already signed in.
    const QString admin = signInAdmin();
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::adminHome));
    // A splash may come first, while the profile is read; nothing else does.
    EXPECT_EQ(watched.routes.mid(watched.routes.indexOf("adminHome")), QStringList({"adminHome"}));
    EXPECT_TRUE(watched.routes.size() == 1 || watched.routes.first() == "splash");
    EXPECT_EQ(signedInUid(), admin);
}

TEST_F(AuthGateTest, AManagerCreatedAfterTheCutOffIsWelcomedOnceThenWorks)
{
    signInAdmin();
    const QString shop = run(m_service->createManagerAccount("admin", "محل النور", "علي", "ali",
                                                             "0770", "", secret("manager-pass")));
    run(m_service->logout());

    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    // The sign-in goes through the service's user-name lookup after the gate already shows the
    // sign-in page.
    run(m_service->loginWithUsername("ali", "manager-pass"));
    ASSERT_TRUE(watched.reaches(SessionRoute::welcome));
    // Reaching the welcome page has already stored welcomedAt in the profile, which is why the
    // next sign-in skips it.
    EXPECT_TRUE(run(m_service->loadAppUser(shop))->welcomedAt.has_value());
    QAbstractButton *start = nullptr;
    // The start button is found by its visible text; if several buttons match, the last one found
    // is used.
    for (auto *button : watched.gate.findChildren<QAbstractButton *>()) {
        if (button->text() == "يلا نبدأ")
            start = button;
    }
    ASSERT_NE(start, nullptr);
    start->click();
    ASSERT_TRUE(watched.reaches(SessionRoute::shell));
    EXPECT_EQ(watched.routes.mid(watched.routes.indexOf("welcome")),
              QStringList({"welcome", "shell"}));

    // A sign-out discards the resolver and the shell; the next sign-in skips the welcome.
    QPointer<QWidget> shellPage = watched.gate.findChild<AppShell *>();
    ASSERT_FALSE(shellPage.isNull());
    // QPointer clears itself when its object is deleted, so waiting for isNull proves the resolver
    // and the shell were destroyed, not only hidden.
    QPointer<SessionResolver> resolver = watched.gate.findChild<SessionResolver *>();
    run(m_service->logout());
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    // The deletion may be deferred, so this waits instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shellPage.isNull() && resolver.isNull(); }));
    // Cleared so that only the routes of the second sign-in are checked.
    watched.routes.clear();
    run(m_service->loginWithUsername("ali", "manager-pass"));
    ASSERT_TRUE(watched.reaches(SessionRoute::shell));
    EXPECT_EQ(watched.routes.mid(watched.routes.indexOf("shell")), QStringList({"shell"}));
    EXPECT_TRUE(watched.routes.size() == 1 || watched.routes.first() == "splash");
}

TEST_F(AuthGateTest, AManagerCreatedBeforeTheCutOffGoesStraightToTheShell)
{
    // A profile created exactly at the cut-off counts as earlier: it goes to the shell, and
    // welcomedAt is never written.
    const QDateTime cutoff(QDate(2026, 8, 9), QTime(0, 0), Qt::LocalTime);
    const QString uid = seedManager("0771", cutoff);
    signIn(phoneToEmail("0771"), "manager-pass");
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::shell));
    EXPECT_EQ(watched.routes.mid(watched.routes.indexOf("shell")), QStringList({"shell"}));
    EXPECT_TRUE(watched.routes.size() == 1 || watched.routes.first() == "splash");
    EXPECT_FALSE(run(m_service->loadAppUser(uid))->welcomedAt.has_value());
}

TEST_F(AuthGateTest, AnEmployeeWhoseShopWasDeletedIsSignedOut)
{
    // The profile links the employee to a shop whose document was never written.
    const QString uid = createIdentity(phoneToEmail("0782"), secret("employee-pass"));
    setDoc("users/" + uid, profile("employee", "deletedShop"));
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    watched.routes.clear();
    signIn(phoneToEmail("0782"), "employee-pass");
    // The gate signs the user out on its own, then settles on the sign-in page without ever
    // passing through the shell.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !signedInUid().has_value(); }));
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    EXPECT_EQ(watched.routes.last(), "login");
    EXPECT_FALSE(watched.routes.contains("shell"));
}

TEST_F(AuthGateTest, AnUnreadableProfileShowsTheSignInPageWithoutSigningOut)
{
    const QString uid = createIdentity(phoneToEmail("0783"), secret("some-pass"));
    // "owner" is not a known role, so the profile cannot be read. The gate shows the sign-in page
    // but keeps the identity signed in, with no sign-out calls.
    setDoc("users/" + uid, {{"username", "x"}, {"role", "owner"}});
    signIn(phoneToEmail("0783"), "some-pass");
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    EXPECT_FALSE(watched.routes.contains("shell"));
    EXPECT_FALSE(watched.routes.contains("adminHome"));
    EXPECT_EQ(signedInUid(), uid);
    EXPECT_EQ(m_backend->auth().signOuts, 0);
}

TEST(AuthGateRestart, ARememberedSignInReachesTheUsersPageWithoutTheSignInPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The first backend lives in its own scope, so it is destroyed before the second one opens
        // the same folder. The stored sign-in and profile must survive that.
        AccountsBackend first(folder.path());
        auto &auth = first.backend().defaultApp()->auth();
        const identity::User user = waitForTask(auth.createUserWithEmailAndPassword(
            QStringLiteral("boss@") + QString::fromUtf8(deployment::kSignInDomain), "boss-pass-1"));
        waitForTask(first.db()
                        .document("users/" + user.uid)
                        .set({{"username", "boss"}, {"role", "admin"}}));
        ASSERT_TRUE(auth.currentUser().has_value());
    }
    // Nothing signs in on the second backend, so reaching adminHome is possible only through the
    // remembered session.
    AccountsBackend second(folder.path());
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::adminHome));
    EXPECT_FALSE(watched.routes.contains("login"));
}

TEST_F(AuthGateTest, RefusalsAfterTheIdentityAcceptedShowOnTheSignInPage)
{
    // Each case is a profile the identity accepts but the session refuses, paired with the error
    // text the page must show.
    const struct
    {
        const char *name;
        docdb::Map profile;
        QString expected;
    } cases[] = {
        {"no profile", {}, QStringLiteral("هذا الحساب غير مسجل بالنظام")},
        {"stopped", profile("manager", "shopX", false),
         QStringLiteral("هذا الحساب موقوف، راجع الإدارة")},
        {"no shop link", profile("employee"), QStringLiteral("الحساب غير مرتبط بأي محل")},
        {"shop deleted", profile("employee", "deletedShop"),
         QStringLiteral("بيانات المحل غير موجودة")},
        // Profiles the application cannot read.
        {"unknown role", {{"username", "sami"}, {"role", "owner"}},
         QStringLiteral("بيانات محفوظة بشكل غير صحيح، راجع الإدارة")},
        {"active as a text", {{"username", "sami"}, {"role", "manager"}, {"active", "yes"}},
         QStringLiteral("بيانات محفوظة بشكل غير صحيح، راجع الإدارة")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new user name for each case (sami1, sami2, …) keeps the seeded identities apart;
        // seedUser gives all of them the password "sami-pass".
        const QString username = QStringLiteral("sami%1").arg(++n);
        seedUser(username, c.profile);
        // A fresh gate for each case, shown so that the visibility checks on the page mean
        // something. It is destroyed at the end of each iteration.
        auto watched = std::make_unique<WatchedGate>();
        watched->gate.resize(900, 700);
        watched->gate.show();
        ASSERT_TRUE(watched->reaches(SessionRoute::login));
        LoginScreen *page = shownLoginPage(watched->gate);
        ASSERT_NE(page, nullptr);
        QPointer<LoginScreen> guarded(page);
        // The spy is attached before submitting, so an attemptFinished emitted during the click is
        // not missed.
        QSignalSpy settled(page, &LoginScreen::attemptFinished);
        typeAndSubmit(page, username, "sami-pass");
        ASSERT_TRUE(settled.wait(10000));
        QTest::qWait(100); // the resolver's own sign-out settles too
        // The error text and the typed user name must stay on the very page the user typed on, not
        // on a replacement.
        ASSERT_FALSE(guarded.isNull()) << "the page the user typed on was replaced";
        EXPECT_EQ(shownLoginPage(watched->gate), page);
        EXPECT_EQ(watched->gate.route(), SessionRoute::login);
        const QLabel *error = page->findChild<QLabel *>("formError");
        EXPECT_TRUE(error->isVisibleTo(page));
        EXPECT_EQ(error->text(), c.expected);
        EXPECT_EQ(page->findChild<QLineEdit *>("usernameField")->text(), username);
        EXPECT_TRUE(page->findChild<QPushButton *>("signInButton")->isEnabled());
        // In every case here, a refusal after signing in on the page leaves nobody signed in, even
        // for an unreadable profile. This differs from a remembered session with such a profile.
        EXPECT_FALSE(signedInUid().has_value());
        EXPECT_FALSE(watched->routes.contains("shell"));
    }
}

TEST_F(AuthGateTest, SigningInAgainAfterAFailedResolutionResolvesAfresh)
{
    // A profile the session cannot read: the resolution fails and the user stays signed in.
    const QString uid = seedUser("sami", {{"username", "sami"}, {"role", "owner"}});
    setDoc("stores/" + uid, {{"storeName", "محل سامي"}});
    signIn(QStringLiteral("sami@") + kDomain, "sami-pass");
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    ASSERT_EQ(signedInUid(), uid);

    // Mended meanwhile; the same user signs in again on the page in front.
    docdb::Map mended = profile("manager", uid);
    mended.insert("createdAt", docdb::Timestamp::fromDateTime(
                                   QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::LocalTime)));
    // The mended profile replaces the unreadable one and has a createdAt earlier than the cut-off,
    // so it leads to the shell, not the welcome page.
    setDoc("users/" + uid, mended);
    LoginScreen *page = shownLoginPage(watched.gate);
    ASSERT_NE(page, nullptr);
    // The same user is already signed in; submitting again must start a new resolution rather than
    // reuse the failed one.
    typeAndSubmit(page, "sami", "sami-pass");
    EXPECT_TRUE(watched.reaches(SessionRoute::shell));
    EXPECT_NE(watched.gate.findChild<AppShell *>(), nullptr);
}

TEST_F(AuthGateTest, ASignInOnThePageLeadsOnOnceItsChecksPass)
{
    const QString uid =
        seedManager("0775", QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::LocalTime));
    WatchedGate watched;
    ASSERT_TRUE(watched.reaches(SessionRoute::login));
    watched.routes.clear();
    LoginScreen *page = shownLoginPage(watched.gate);
    ASSERT_NE(page, nullptr);
    // The index the user name is found through, as account creation writes it.
    setDoc("usernameIndex/nour", {{"phones", docdb::Array{QStringLiteral("0775")}}});
    typeAndSubmit(page, "nour", "manager-pass");
    ASSERT_TRUE(watched.reaches(SessionRoute::shell));
    EXPECT_EQ(signedInUid(), uid);
    EXPECT_EQ(watched.routes.last(), "shell");
}
