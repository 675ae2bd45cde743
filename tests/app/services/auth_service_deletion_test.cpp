/*
 * Checks deleteStoreCompletely: the page size of its queries and deletes, the order in which a
 * shop's collections are emptied, which documents it keeps, and how sign-in behaves afterwards.
 * Each test starts with the administrator signed in and one shop whose manager and one employee
 * were made through the service. fill seeds a shop subcollection directly with batched writes, and
 * the backend's recorded queries and commits show what the deletion did.
 */
#include "tests/app/services/accounts_fixture.h"

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

class AuthServiceDeletionTest : public AccountsTest
{
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        m_admin = signInAdmin();
        m_shop = run(m_service->createManagerAccount(m_admin, "محل", "علي", "Ali", "0770 1", "",
                                                     secret("manager-pass")));
        m_employee =
            run(m_service->createEmployeeAccount(m_shop, "سارة", "sara", "0780 2", "pass-123456"));
    }

    // Writes count documents with generated ids into the shop's subcollection, at most 250 per
    // committed batch, each holding its running number in "n"; 1000 documents take four commits.
    void fill(const QString &collection, int count)
    {
        const docdb::Database db = m_backend->db();
        for (int done = 0; done < count;) {
            docdb::WriteBatch batch = db.batch();
            for (int i = 0; i < 250 && done < count; ++i, ++done)
                batch.set(db.collection("stores/" + m_shop + "/" + collection).document(),
                          {{"n", done}});
            run(batch.commit());
        }
    }

    qsizetype countIn(const QString &collection)
    {
        return countOf("stores/" + m_shop + "/" + collection);
    }

    QString m_admin;
    QString m_shop;
    QString m_employee;
};

} // namespace

TEST_F(AuthServiceDeletionTest, AThousandInvoicesGoInPagesOf400)
{
    fill("invoices", 1000);
    auto &database = m_backend->database();
    // Cleared after seeding so only the deletion's queries and commits are inspected.
    database.queries.clear();
    database.commits.clear();

    run(m_service->deleteStoreCompletely(m_shop));

    const docdb::Path invoices = docdb::Path::parse("stores/" + m_shop + "/invoices");
    QList<qsizetype> fetched;
    for (const auto &q : database.queries) {
        if (q.query.collection == invoices) {
            // Every invoices page is fetched with a limit of 400.
            EXPECT_EQ(q.query.limit, 400);
            fetched.append(q.resultSize);
        }
    }
    // 1000 invoices come as pages of 400, 400 and 200, and an empty fourth page ends the loop.
    EXPECT_EQ(fetched, (QList<qsizetype>{400, 400, 200, 0}));
    QList<qsizetype> invoiceBatches;
    for (const auto &commit : database.commits) {
        // A commit is counted as an invoices batch when its first write targets a direct child of
        // the invoices collection; each of its writes must be a delete.
        if (!commit.isEmpty() && commit.first().document.isDirectChildOf(invoices)) {
            for (const docdb::Write &write : commit)
                EXPECT_EQ(write.type, docdb::Write::Type::Delete);
            invoiceBatches.append(commit.size());
        }
    }
    EXPECT_EQ(invoiceBatches, (QList<qsizetype>{400, 400, 200}));
    // No commit of the whole deletion, invoices or not, exceeds 400 writes.
    for (const auto &commit : database.commits)
        EXPECT_LE(commit.size(), 400);
    EXPECT_EQ(countIn("invoices"), 0);
}

TEST_F(AuthServiceDeletionTest, EmptiesTheShopInOrderAndLeavesWhatItShould)
{
    for (const char *name : {"products", "customers", "invoices", "payments", "backups",
                             "expenses", "inventoryLog", "messages"})
        fill(name, 3);
    setDoc("usernameIndex/ali", {{"phones", docdb::Array{"07701", "0999"}}});
    auto &database = m_backend->database();
    database.queries.clear();

    run(m_service->deleteStoreCompletely(m_shop));

    // Consecutive queries on the same collection are pages of one pass, so repeats are collapsed
    // to give the order of collections.
    QStringList order;
    for (const auto &q : database.queries) {
        const QString name = q.query.collection.lastSegment();
        if (order.isEmpty() || order.last() != name)
            order.append(name);
    }
    EXPECT_EQ(order, QStringList({"products", "customers", "invoices", "payments", "backups",
                                  "employees"}));
    for (const char *gone : {"products", "customers", "invoices", "payments", "backups",
                             "employees"})
        EXPECT_EQ(countIn(gone), 0) << gone;
    // These collections are never queried and keep all three documents.
    for (const char *kept : {"expenses", "inventoryLog", "messages"})
        EXPECT_EQ(countIn(kept), 3) << kept;
    EXPECT_FALSE(getDoc("stores/" + m_shop).exists);
    EXPECT_FALSE(getDoc("users/" + m_shop).exists);
    EXPECT_FALSE(getDoc("adminSecrets/" + m_shop).exists);
    EXPECT_TRUE(getDoc("users/" + m_employee).exists);
    // Only the manager's phone digits "07701" leave the shared index entry; "0999" stays and the
    // employee's entry is untouched.
    EXPECT_EQ(getDoc("usernameIndex/ali").data["phones"], docdb::Value(docdb::Array{"0999"}));
    EXPECT_EQ(getDoc("usernameIndex/sara").data["phones"], docdb::Value(docdb::Array{"07802"}));
    EXPECT_EQ(signedInUid(), m_admin);
}

TEST_F(AuthServiceDeletionTest, TheManagersSignInsAfterTheDeletion)
{
    run(m_service->deleteStoreCompletely(m_shop));
    // The manager's phone is removed from the index, leaving an empty array.
    EXPECT_EQ(getDoc("usernameIndex/ali").data["phones"], docdb::Value(docdb::Array{}));
    run(m_service->logout());
    // With an empty index only the name's own address is tried, and it fails.
    EXPECT_EQ(failureOf(m_service->loginWithUsername("Ali", "manager-pass")),
              "اليوزر أو كلمة السر غير صحيحة");
    // The manager's identity and password still work at the phone's address, but no users document
    // remains.
    EXPECT_EQ(failureOf(m_service->loginWithUsername("07701", "manager-pass")),
              "هذا الحساب غير مسجل بالنظام");
    // The employee's profile stays but his shop is gone.
    EXPECT_EQ(failureOf(m_service->loginWithUsername("sara", "pass-123456")),
              "بيانات المحل غير موجودة");
    // Each failed sign-in above ends signed out.
    EXPECT_EQ(signedInUid(), std::nullopt);
    // The old identity still holds the phone's address.
    signInAdmin();
    EXPECT_EQ(failureOf(m_service->createManagerAccount(m_admin, "s", "o", "ali", "07701", "",
                                                        "pass-123456")),
              "هذا الرقم مستخدم من قبل بحساب ثاني");
}

TEST_F(AuthServiceDeletionTest, ARepeatedDeletionIsNoError)
{
    run(m_service->deleteStoreCompletely(m_shop));
    setDoc("usernameIndex/ali", {{"phones", docdb::Array{"5"}}});
    // Without the shop document the second deletion finds nothing to remove and still succeeds.
    EXPECT_EQ(failureOf(m_service->deleteStoreCompletely(m_shop)), "no failure");
    // Without the shop document nothing names the manager: the index is left alone.
    EXPECT_EQ(getDoc("usernameIndex/ali").data["phones"], docdb::Value(docdb::Array{"5"}));
    // A shop that never existed is not an error either.
    EXPECT_EQ(failureOf(m_service->deleteStoreCompletely("neverExisted")), "no failure");
}

TEST_F(AuthServiceDeletionTest, AManagerWithoutAUserNameLeavesTheIndexAlone)
{
    // A blank user name trims to nothing, so this manager has no index entry to remove.
    const QString other = run(m_service->createManagerAccount(m_admin, "s", "o", "  ", "0555", "",
                                                              "pass-123456"));
    const qsizetype entries = countOf("usernameIndex");
    run(m_service->deleteStoreCompletely(other));
    EXPECT_EQ(countOf("usernameIndex"), entries);
    EXPECT_FALSE(getDoc("stores/" + other).exists);
}
