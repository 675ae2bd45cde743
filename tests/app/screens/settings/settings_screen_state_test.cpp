/*
 * Tests SettingsScreenState without widgets. It covers the info rows a manager or an employee
 * sees, saving the WhatsApp number through WhatsappNumberForm, the update check against the
 * published version record, and the developer contact link. It runs on RefusingShopTest, so writes
 * under "stores" can be refused, reads held and counted, and opened URLs recorded, with 1.0.3+4 as
 * the running version. Coroutines only finish through run(). A submit or check that has not been
 * run yet stays in flight, which lets the tests see busy flags and the ignored second request.
 */
#include "app/screens/settings/settings_screen_state.h"
#include "app/screens/settings/whatsapp_number_form.h"
#include "tests/app/screens/settings/refusing_shop_test.h"

#include <QUrlQuery>

namespace zelvanor::testing {
namespace {

using Row = SettingsScreenState::InfoRow;
using Kind = SettingsScreenState::UpdateCheckOutcome::Kind;

// Path of the published version record; readsOf counts reads of this same path.
const QString kVersion = QStringLiteral("app_config/version");

class SettingsScreenStateTest : public RefusingShopTest
{
protected:
    static Store managersShop()
    {
        // The base shop with an owner name and phone added, used both as the state's store and as
        // the seeded document.
        Store store = shop();
        store.ownerName = QStringLiteral("حسن كريم");
        store.ownerPhone = QStringLiteral("0770 111 2222");
        return store; // no e-mail, no WhatsApp number
    }
    // Writes the shop document so a save has something to update and storedWhatsapp has something
    // to read back.
    void seedStoreDocument() { setDoc(QStringLiteral("stores/s1"), managersShop().toDoc("admin")); }
    QString storedWhatsapp()
    {
        // Reads the number from the database, not from the state, so it shows what was actually
        // written.
        return Store::fromDoc(run(db().document(QStringLiteral("stores/s1")).get())).whatsapp;
    }
    // The dialog's form saves through the state.
    static WhatsappNumberForm::Save saverFor(SettingsScreenState &state)
    {
        // The lambda holds the state by reference, so the state must outlive the form.
        return [&state](QString number) { return state.saveWhatsapp(std::move(number)); };
    }
};

TEST_F(SettingsScreenStateTest, AManagerSeesHisShopAndAnEmployeeOnlyHimself)
{
    SettingsScreenState manager(shopUser(AppRole::manager), managersShop());
    EXPECT_EQ(manager.infoTitle(), "معلومات المحل");
    // A missing e-mail shows "-", while a missing WhatsApp number shows its own text and is the
    // only row here marked with true.
    EXPECT_EQ(manager.infoRows(), (QList<Row>{{"اسم المحل", "محل النور"},
                                              {"اسم صاحب المحل", "حسن كريم"},
                                              {"الرقم الشخصي", "0770 111 2222"},
                                              {"الايميل", "-"},
                                              {"رقم الواتساب", "غير مضاف", true}}));

    AppUser worker = shopUser(AppRole::employee, QStringLiteral("شهد علي"));
    worker.phone = QStringLiteral("07809998877");
    SettingsScreenState employee(worker, managersShop());
    EXPECT_EQ(employee.infoTitle(), "معلوماتي");
    EXPECT_EQ(employee.infoRows(),
              (QList<Row>{{"اسم العامل", "شهد علي"}, {"رقم الهاتف", "07809998877"}}));
    // An employee without a phone gets "-" in the last row, as the empty e-mail does for a
    // manager.
    worker.phone.clear();
    EXPECT_EQ(SettingsScreenState(worker, managersShop()).infoRows().last().value, "-");
}

TEST_F(SettingsScreenStateTest, TheNumberIsRequiredAndStoredExactlyAsTyped)
{
    seedStoreDocument();
    SettingsScreenState state(shopUser(AppRole::manager), managersShop());
    WhatsappNumberForm form(saverFor(state));

    // An empty submission is refused before any write: the field shows its error and both the
    // document and the shown row stay empty.
    EXPECT_EQ(run(form.submit(QString())), WhatsappNumberForm::Result::invalid);
    EXPECT_EQ(form.fieldError(), "مطلوب");
    EXPECT_EQ(storedWhatsapp(), "");
    EXPECT_EQ(state.infoRows().last().value, "غير مضاف");

    // Blank spaces, separators and Arabic-Indic digits are each saved as typed, with nothing
    // trimmed or rewritten.
    for (const QString &typed : {QStringLiteral("   "), QStringLiteral("+964 770 123-4567"),
                                 QStringLiteral("٠٧٧٠١٢٣٤٥٦٧")}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(run(form.submit(typed)), WhatsappNumberForm::Result::saved);
        EXPECT_EQ(form.fieldError(), "");
        EXPECT_EQ(storedWhatsapp(), typed);
        EXPECT_EQ(state.whatsapp(), typed);
        EXPECT_EQ(state.infoRows().last().value, typed);
    }
}

TEST_F(SettingsScreenStateTest, OneSaveAtATimeAndTheShownNumberChangesOnlyOnceWritten)
{
    seedStoreDocument();
    SettingsScreenState state(shopUser(AppRole::manager), managersShop());
    WhatsappNumberForm form(saverFor(state));
    // The first submit is held without being run, so it is still in flight for the checks below.
    QCoro::Task<WhatsappNumberForm::Result> first = form.submit(QStringLiteral("07701234567"));
    EXPECT_TRUE(form.busy());
    EXPECT_EQ(state.whatsapp(), ""); // not yet written
    // A second submit while the first is busy returns ignored and writes nothing, so the stored
    // number ends as the first one.
    EXPECT_EQ(run(form.submit(QStringLiteral("07800000000"))), WhatsappNumberForm::Result::ignored);
    EXPECT_EQ(run(std::move(first)), WhatsappNumberForm::Result::saved);
    EXPECT_FALSE(form.busy());
    EXPECT_EQ(storedWhatsapp(), "07701234567");
    EXPECT_EQ(state.whatsapp(), "07701234567");
}

TEST_F(SettingsScreenStateTest, AFailedSaveKeepsTheShownNumberAndTheFormUsable)
{
    seedStoreDocument();
    Store store = managersShop();
    store.whatsapp = QStringLiteral("07700000001");
    SettingsScreenState state(shopUser(AppRole::manager), store);
    WhatsappNumberForm form(saverFor(state));
    // From here on every write under "stores" fails.
    engine().refuseWritesUnder({QStringLiteral("stores")});

    // The state keeps the number it was built with, and the stored value stays empty because only
    // the state's store had a number; the seeded document never did.
    EXPECT_EQ(run(form.submit(QStringLiteral("07709999999"))), WhatsappNumberForm::Result::failed);
    EXPECT_EQ(form.failure(), WhatsappNumberForm::kSaveFailed);
    EXPECT_FALSE(form.busy());
    EXPECT_EQ(state.whatsapp(), "07700000001");
    EXPECT_EQ(storedWhatsapp(), "");

    // An empty list lifts the refusal; the same form can then save without being rebuilt.
    engine().refuseWritesUnder({});
    EXPECT_EQ(run(form.submit(QStringLiteral("07709999999"))), WhatsappNumberForm::Result::saved);
    EXPECT_EQ(form.failure(), "");
    EXPECT_EQ(storedWhatsapp(), "07709999999");
}

TEST_F(SettingsScreenStateTest, TheCheckComparesThePublishedVersionWithTheRunningOne)
{
    struct Case
    {
        const char *name;
        docdb::Map record; // empty: no record
        Kind kind;
    };
    const QString url = QStringLiteral("https://example.com/z.zip");
    // Versions compare part by part as numbers, so 1.0.10 is newer than 1.0.3, and the +4 of the
    // running version does not make 1.0.3 count as newer.
    const Case cases[] = {
        {"no record", {}, Kind::upToDate},
        {"the same version", {{"latestVersion", "1.0.3"}, {"downloadUrl", url}}, Kind::upToDate},
        {"an older one", {{"latestVersion", "1.0.2"}, {"downloadUrl", url}}, Kind::upToDate},
        {"a newer one", {{"latestVersion", "1.0.4"}, {"downloadUrl", url}}, Kind::available},
        {"newer by a part", {{"latestVersion", "1.0.10"}, {"downloadUrl", url}}, Kind::available},
    };
    SettingsScreenState state(shopUser(AppRole::employee), shop());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty record deletes the document, so the check finds nothing published.
        if (c.record.isEmpty())
            run(db().document(kVersion).remove());
        else
            publishVersion(c.record);
        const auto outcome = run(state.checkForUpdate());
        EXPECT_EQ(outcome.kind, c.kind);
        // Up to date gives a toast and leaves nothing pending and no check running.
        if (c.kind == Kind::upToDate) {
            EXPECT_EQ(outcome.toastText(), "التطبيق على آخر إصدار");
            EXPECT_FALSE(state.checkingForUpdate());
            EXPECT_FALSE(state.pendingUpdate());
            continue;
        }
        // The button stays busy while the new-version dialog is open.
        EXPECT_EQ(outcome.toastText(), "");
        EXPECT_TRUE(state.checkingForUpdate());
        ASSERT_TRUE(state.pendingUpdate());
        EXPECT_EQ(state.pendingUpdate()->latestVersion,
                  c.record.value("latestVersion").stringValue());
        EXPECT_TRUE(SettingsScreenState::canDownload(*state.pendingUpdate()));
        // Dismissing clears both the pending update and the busy flag, so the next case starts
        // idle.
        state.dismissUpdate();
        EXPECT_FALSE(state.checkingForUpdate());
        EXPECT_FALSE(state.pendingUpdate());
    }
}

TEST_F(SettingsScreenStateTest, TwoQuickPressesStartOneCheck)
{
    publishVersion({{"latestVersion", "1.0.3"}});
    SettingsScreenState state(shopUser(AppRole::manager), shop());
    // Held reads keep the first check's read of the version record waiting until released.
    engine().holdReads(); // the first check is still on its way
    auto first = state.checkForUpdate();
    EXPECT_TRUE(state.checkingForUpdate());
    // The second check returns ignored at once, and the single counted read below proves it never
    // reached the store.
    EXPECT_EQ(run(state.checkForUpdate()).kind, Kind::ignored);
    engine().releaseReads();
    EXPECT_EQ(run(std::move(first)).kind, Kind::upToDate);
    EXPECT_EQ(readsOf(kVersion), 1);
    EXPECT_FALSE(state.checkingForUpdate());
}

TEST_F(SettingsScreenStateTest, AnEmptyAddressCannotBeDownloadedAndAGivenOneOpens)
{
    // An empty download address still counts as an available update, but canDownload refuses it
    // and openDownload opens nothing.
    publishVersion({{"latestVersion", "2.0"}, {"downloadUrl", ""}});
    SettingsScreenState state(shopUser(AppRole::manager), shop());
    EXPECT_EQ(run(state.checkForUpdate()).kind, Kind::available);
    EXPECT_FALSE(SettingsScreenState::canDownload(*state.pendingUpdate()));
    run(state.openDownload());
    EXPECT_TRUE(opener->opened.isEmpty());
    state.dismissUpdate();

    // With an address, openDownload passes exactly that URL to the opener and keeps the update
    // pending.
    publishVersion({{"latestVersion", "2.0"}, {"downloadUrl", "https://example.com/z-2.0.zip"}});
    EXPECT_EQ(run(state.checkForUpdate()).kind, Kind::available);
    run(state.openDownload());
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl("https://example.com/z-2.0.zip")});
    EXPECT_TRUE(state.pendingUpdate()); // the dialog stays open
}

TEST_F(SettingsScreenStateTest, AFailedCheckSaysSoAndGivesTheButtonBack)
{
    // A number where text is expected makes the check fail. The busy flag is cleared so a later,
    // readable record is checked normally.
    publishVersion({{"latestVersion", 5}}); // not a text: the record cannot be read
    SettingsScreenState state(shopUser(AppRole::manager), shop());
    const auto outcome = run(state.checkForUpdate());
    EXPECT_EQ(outcome.kind, Kind::failed);
    EXPECT_EQ(outcome.toastText(), "تعذر التحقق من التحديثات — تأكد من الإنترنت");
    EXPECT_FALSE(state.checkingForUpdate());

    publishVersion({{"latestVersion", "1.1"}});
    EXPECT_EQ(run(state.checkForUpdate()).kind, Kind::available);
}

TEST_F(SettingsScreenStateTest, TheDeveloperContactOpensWhatsappWithTheDeployedNumber)
{
    const DeveloperContact developer{QStringLiteral("م. سامر"), QStringLiteral("مطوّر"),
                                     QStringLiteral("نبذة"), QStringLiteral("+964 780 555 1234")};
    SettingsScreenState state(shopUser(AppRole::employee), shop(), developer);
    run(state.contactDeveloper());
    ASSERT_EQ(opener->opened.size(), 1);
    const QUrl link = opener->opened.first();
    EXPECT_EQ(link.scheme(), "whatsapp");
    const QUrlQuery query(link);
    // The link carries only the digits of the contact's number: the plus sign and spaces of "+964
    // 780 555 1234" are dropped.
    EXPECT_EQ(query.queryItemValue("phone"), "9647805551234");
    EXPECT_EQ(query.queryItemValue("text", QUrl::FullyDecoded),
              "هلا، عندي استفسار حول تطبيق زلفانور.");
}

} // namespace
} // namespace zelvanor::testing
