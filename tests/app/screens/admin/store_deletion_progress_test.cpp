/*
 * Checks that deleting a shop reports its progress through a callback and still deletes without
 * one. For each collection, the callback is called once with zero before any deletion. After that
 * it is called again with the running total after each page. The last call has an empty collection
 * name. Seeding 450 invoices makes the invoice collection take two pages. The single product shows
 * how a collection that fits in one page is reported.
 */
#include "tests/app/services/accounts_fixture.h"

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

// One callback call, kept so the whole sequence can be compared in order against the expected
// list.
struct Step
{
    QString collection;
    qsizetype deleted;
    bool operator==(const Step &) const = default;
};

} // namespace

TEST_F(AccountsTest, ShopDeletionReportsEachCollectionAndPage)
{
    const QString admin = signInAdmin();
    const QString shop = run(m_service->createManagerAccount(admin, "محل", "علي", "ali", "0770 1",
                                                             "", secret("manager-pass")));
    const docdb::Database db = m_backend->db();
    docdb::WriteBatch batch = db.batch();
    // 450 invoices span two pages, so the expected steps show invoices at 400 and then 450, which
    // implies pages of up to 400 documents.
    for (int i = 0; i < 450; ++i)
        batch.set(db.collection("stores/" + shop + "/invoices").document(), {{"n", i}});
    batch.set(db.collection("stores/" + shop + "/products").document(), {{"n", 1}});
    run(batch.commit());

    QList<Step> steps;
    run(m_service->deleteStoreCompletely(shop, [&](const QString &collection, qsizetype deleted) {
        steps.append({collection, deleted});
    }));
    // Collections are reported in this order, each starting at 0. Empty collections such as
    // customers get only that zero step. The final empty name with 0 closes the sequence.
    const QList<Step> expected{
        {"products", 0}, {"products", 1}, {"customers", 0}, {"invoices", 0},
        {"invoices", 400}, {"invoices", 450}, {"payments", 0}, {"backups", 0},
        {"employees", 0}, {QString(), 0},
    };
    ASSERT_EQ(steps.size(), expected.size());
    // Fields are compared one by one, and the index is streamed so a failure names the step that
    // differed.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].collection, expected[i].collection) << i;
        EXPECT_EQ(steps[i].deleted, expected[i].deleted) << i;
    }
    EXPECT_FALSE(getDoc("stores/" + shop).exists);
    // Without a callback it deletes just the same.
    const QString second = run(m_service->createManagerAccount(admin, "محل 2", "سارة", "sara",
                                                               "0780 2", "", "other-pass"));
    run(m_service->deleteStoreCompletely(second));
    EXPECT_FALSE(getDoc("stores/" + second).exists);
}
