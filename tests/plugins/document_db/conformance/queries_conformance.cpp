/*
 * Conformance tests for queries. They check the order across kinds of values, tie-breaking by id
 * in the direction of the last ordering, and equality filters combined with ordering and limits.
 * They also check that counts agree with the matching query. Each test writes under its own root
 * and compares the ids returned, in order.
 */
#include "tests/plugins/document_db/conformance/conformance_support.h"
#include "tests/plugins/document_db/conformance/database_conformance.h"

#include <limits>

namespace zelvanor::docdb::conformance {

namespace {

// Ids named so that id order differs from the value order.
QList<std::pair<QString, Value>> kindsInOrder()
{
    // The list is in ascending order: NaN comes below -inf, and integers and doubles interleave by
    // value (-5, 0.5, 1, 1.5).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Further kinds follow by kind first: null, booleans, numbers, timestamps, strings ("" first,
    // "B" before "a"), bytes, arrays (a prefix first), maps.
    return {
        {"z00", Value()},
        {"y01", false},
        {"x02", true},
        {"w03", nan},
        {"v04", -inf},
        {"u05", qint64(-5)},
        {"t06", 0.5},
        {"s07", qint64(1)},
        {"r08", 1.5},
        {"q09", inf},
        {"p10", Timestamp{1, 0}},
        {"o11", Timestamp{1, 5}},
        {"n12", QString()},
        {"m13", "B"},
        {"l14", "a"},
        {"k15", QByteArray("\x01", 1)},
        {"j16", Array{qint64(1)}},
        {"i17", Array{qint64(1), qint64(0)}},
        {"h18", Map{{"a", qint64(1)}}},
    };
}

} // namespace

TEST_P(DatabaseConformance, OrderFollowsTheKindsOfValues)
{
    const CollectionReference values = collection("ordered");
    QStringList expected;
    for (const auto &[id, value] : kindsInOrder()) {
        run(values.document(id).set({{"v", value}}));
        expected << id;
    }
    // This document lacks "v", so ordering by "v" leaves it out, while a plain query keeps it.
    run(values.document("a-without-v").set({{"other", qint64(1)}}));

    EXPECT_EQ(ids(run(values.orderBy("v").get())), expected);
    // No two values tie, so the descending result is the exact reverse.
    QStringList reversed(expected.crbegin(), expected.crend());
    EXPECT_EQ(ids(run(values.orderBy("v", Direction::Descending).get())), reversed);
    // Ordering leaves out documents without the field; a plain query goes by id.
    QStringList byId = expected;
    byId << "a-without-v";
    // By id, "a-without-v" comes first, then h18 to z00, which is the value order reversed.
    byId.sort();
    EXPECT_EQ(ids(run(values.get())), byId);
    // The count follows the same rule and leaves out the document without "v".
    EXPECT_EQ(run(values.orderBy("v").count()), expected.size());
}

TEST_P(DatabaseConformance, TiesGoByIdInTheDirectionOfTheLastOrdering)
{
    const CollectionReference sales = collection("sales");
    run(sales.document("b").set({{"day", qint64(1)}, {"n", qint64(2)}}));
    run(sales.document("a").set({{"day", qint64(1)}, {"n", qint64(2)}}));
    run(sales.document("c").set({{"day", qint64(1)}, {"n", qint64(1)}}));
    run(sales.document("d").set({{"day", qint64(2)}, {"n", qint64(1)}}));
    // Traced: ascending n puts c and d (n=1) first, tied and taken by id ascending, then a and b
    // (n=2). Descending gives b,a then d,c, ties by id descending.
    EXPECT_EQ(ids(run(sales.orderBy("n").get())), QStringList({"c", "d", "a", "b"}));
    EXPECT_EQ(ids(run(sales.orderBy("n", Direction::Descending).get())),
              QStringList({"b", "a", "d", "c"}));
    // day ascending, then n descending: in day 1, b and a (n=2, tied, ids descending) come before
    // c (n=1); d comes last with day 2.
    EXPECT_EQ(ids(run(sales.orderBy("day").orderBy("n", Direction::Descending).get())),
              QStringList({"b", "a", "c", "d"}));
}

TEST_P(DatabaseConformance, EqualityFiltersOrderAndLimit)
{
    const CollectionReference customers = collection("customers");
    struct Row
    {
        const char *id;
        const char *phone;
        Value debt;
        bool active;
    };
    const QList<Row> rows = {
        {"c1", "0770", 5.0, true}, {"c2", "0771", 0.0, true},  {"c3", "0770", 2.0, false},
        {"c4", "0770", 9.0, true}, {"c5", "0770", qint64(7), true},
    };
    for (const Row &row : rows)
        run(customers.document(row.id).set(
            {{"phone", row.phone}, {"debt", row.debt}, {"active", row.active}}));
    // Not in this collection: a sub-collection below it and a sibling collection.
    run(document("customers/c1/payments/x").set({{"phone", "0770"}, {"active", true}}));
    run(document("otherCustomers/c9").set({{"phone", "0770"}, {"active", true}}));

    const Query byPhone = customers.where("phone", "0770");
    // c2 has another phone.
    EXPECT_EQ(ids(run(byPhone.get())), QStringList({"c1", "c3", "c4", "c5"}));
    EXPECT_EQ(ids(run(byPhone.where("active", true).get())), QStringList({"c1", "c4", "c5"}));
    EXPECT_EQ(ids(run(byPhone.where("active", true).limit(1).get())), QStringList({"c1"}));
    // Traced: by debt c4 9.0, c5 7 (an integer compared with doubles by value), c1 5.0, c3 2.0.
    // Descending with limit 2 gives c4, c5; ascending gives c3, c1, c5, c4.
    EXPECT_EQ(ids(run(byPhone.orderBy("debt", Direction::Descending).limit(2).get())),
              QStringList({"c4", "c5"}));
    EXPECT_EQ(ids(run(byPhone.orderBy("debt").limit(10).get())),
              QStringList({"c3", "c1", "c5", "c4"}));
    EXPECT_TRUE(run(customers.where("phone", "0999").get()).isEmpty());
    // The string "0770" does not match the integer 770: equality does not convert between strings
    // and numbers.
    EXPECT_TRUE(run(customers.where("phone", qint64(770)).get()).isEmpty());

    const QuerySnapshot got = run(byPhone.where("active", true).get());
    ASSERT_EQ(got.size(), 3);
    // The third match by id is c5, and its integer debt must come back as an integer.
    EXPECT_TRUE(sameValue(qint64(7), got.documents[2].data.value("debt")));
    EXPECT_GT(got.documents[0].updateTime, Timestamp());
}

TEST_P(DatabaseConformance, CountsMatchTheQuery)
{
    const CollectionReference invoices = collection("invoices");
    // Traced: paid for i=0,3,6,9 (4 documents). createdAt is missing for i=0,4,8, so 9 documents
    // have it. Paid with createdAt leaves 3,6,9 (3 documents).
    for (int i = 0; i < 12; ++i) {
        Map data{{"paid", i % 3 == 0}};
        if (i % 4 != 0)
            data.insert("createdAt", Timestamp{1000 + i, 0});
        // Ids are padded to two digits (i00..i11), so id order matches i.
        run(invoices.document(QStringLiteral("i%1").arg(i, 2, 10, QLatin1Char('0'))).set(data));
    }
    // A document in a sub-collection must not be counted with its parent collection.
    run(document("invoices/i00/lines/l1").set({{"paid", true}}));
    EXPECT_EQ(run(invoices.count()), 12);
    EXPECT_EQ(run(invoices.where("paid", true).count()), 4);
    // A limit caps the count.
    EXPECT_EQ(run(invoices.where("paid", true).limit(3).count()), 3);
    EXPECT_EQ(run(invoices.orderBy("createdAt").count()), 9);
    EXPECT_EQ(run(invoices.where("paid", true).orderBy("createdAt").count()), 3);
    EXPECT_EQ(run(collection("nothing").count()), 0);
}

} // namespace zelvanor::docdb::conformance
