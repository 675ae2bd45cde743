/*
 * Conformance tests that check, on each engine given as the fixture's parameter, how writes change
 * stored documents. The writes covered are set with and without merge, update, remove, the value
 * sentinels, batches, create, createOrUpdate, add, and refusal of texts that hold lone surrogates.
 * Each test makes references with document() or collection(), drives every asynchronous call to
 * its end with run(), and compares what get() returns using sameMap or sameValue. errorOf gives
 * the ErrorCode of a call that fails, or std::nullopt when it succeeds. The counts of two added
 * documents and six invoices hold only if each test starts on an empty database.
 */
#include "tests/plugins/document_db/conformance/conformance_support.h"
#include "tests/plugins/document_db/conformance/database_conformance.h"

#include <QDateTime>

#include <limits>

namespace zelvanor::docdb::conformance {

namespace {
// Stored in the saturation case, where adding 1 must leave kMaxInt rather than wrap round to the
// smallest qint64.
constexpr qint64 kMaxInt = std::numeric_limits<qint64>::max();
}

TEST_P(DatabaseConformance, SetReplacesTheWholeDocument)
{
    // A plain set keeps nothing of the earlier body: "a" and the nested map "b" are both gone
    // after the second set.
    const DocumentReference ref = document("writes/doc");
    run(ref.set({{"a", qint64(1)}, {"b", Map{{"x", qint64(1)}}}}));
    run(ref.set({{"c", "three"}}));
    EXPECT_TRUE(sameMap({{"c", "three"}}, run(ref.get()).data));
}

TEST_P(DatabaseConformance, SetWithMergeCombinesMapsDeeply)
{
    const DocumentReference ref = document("writes/doc");
    // Passing false makes this a plain replacing set, so the merge below starts from exactly this
    // body.
    run(ref.set({{"a", Map{{"x", qint64(1)}, {"y", qint64(2)}, {"keep", Map{{"k", true}}}}},
                 {"b", qint64(1)},
                 {"c", "replaced"},
                 {"d", "deleted"},
                 {"e", Map{{"old", true}}}},
                false));
    // The merge walks maps key by key. a.x stays 1, a.y becomes 3, a.z is added, and keep gains k2
    // beside k. A non-map value such as c's array replaces the old text whole. deleteField drops
    // d. The empty map for e replaces e, so "old" is lost rather than kept. f is created with its
    // nested levels.
    run(ref.set({{"a", Map{{"y", qint64(3)}, {"z", qint64(4)}, {"keep", Map{{"k2", false}}}}},
                 {"c", Array{qint64(1)}},
                 {"d", Value::deleteField()},
                 {"e", Map()},
                 {"f", Map{{"new", Map{{"deep", qint64(1)}}}}}},
                true));
    const Map expected{
        {"a", Map{{"x", qint64(1)},
                  {"y", qint64(3)},
                  {"z", qint64(4)},
                  {"keep", Map{{"k", true}, {"k2", false}}}}},
        {"b", qint64(1)},
        {"c", Array{qint64(1)}},
        {"e", Map()},
        {"f", Map{{"new", Map{{"deep", qint64(1)}}}}},
    };
    EXPECT_TRUE(sameMap(expected, run(ref.get()).data));
}

TEST_P(DatabaseConformance, SetWithMergeCreatesAMissingDocument)
{
    const DocumentReference ref = document("writes/new");
    // On a document that is not stored, arrayUnion yields its operands as the array. deleteField
    // on an absent field does nothing, so no "gone" key appears.
    run(ref.set({{"phones", Value::arrayUnion({"0770", "0771"})}, {"gone", Value::deleteField()}},
                true));
    EXPECT_TRUE(sameMap({{"phones", Array{"0770", "0771"}}}, run(ref.get()).data));
}

TEST_P(DatabaseConformance, UpdateChangesOnlyTheNamedFields)
{
    const DocumentReference ref = document("writes/doc");
    run(ref.set({{"a", qint64(1)}, {"b", Map{{"x", qint64(1)}, {"y", qint64(2)}}}, {"c", true}}));
    // "a" is replaced, "c" is removed by deleteField, and fields not named in the update would be
    // left as they were.
    run(ref.update({{"a", qint64(2)}, {"b", Map{{"z", qint64(3)}}}, {"c", Value::deleteField()}}));
    // A map given to update replaces the field whole.
    EXPECT_TRUE(sameMap({{"a", qint64(2)}, {"b", Map{{"z", qint64(3)}}}}, run(ref.get()).data));
}

TEST_P(DatabaseConformance, UpdateOfAMissingDocumentIsNotFound)
{
    const DocumentReference ref = document("writes/missing");
    // update needs the document to exist. The check after it shows the failed update did not
    // create the document either.
    EXPECT_EQ(errorOf([&] { run(ref.update({{"a", qint64(1)}})); }), ErrorCode::NotFound);
    EXPECT_FALSE(run(ref.get()).exists);
}

TEST_P(DatabaseConformance, DeleteRemovesAndToleratesMissingDocuments)
{
    const DocumentReference ref = document("writes/doc");
    run(ref.set({{"a", qint64(1)}}));
    run(ref.remove());
    EXPECT_FALSE(run(ref.get()).exists);
    // Removing a document that is already gone succeeds, so errorOf yields std::nullopt rather
    // than an error code.
    EXPECT_EQ(errorOf([&] { run(ref.remove()); }), std::nullopt);
}

TEST_P(DatabaseConformance, DeleteFieldOnlyAtTheTopOfAnUpdate)
{
    const DocumentReference ref = document("writes/doc");
    run(ref.set({{"m", Map{{"x", qint64(1)}}}}));
    EXPECT_EQ(errorOf([&] {
                  // deleteField is allowed only as a top-level field value of an update. Nested
                  // inside a map it makes the whole update InvalidArgument, and the check below
                  // shows m.x still 1.
                  run(ref.update({{"m", Map{{"x", Value::deleteField()}}}}));
              }),
              ErrorCode::InvalidArgument);
    EXPECT_TRUE(sameMap({{"m", Map{{"x", qint64(1)}}}}, run(ref.get()).data));
}

TEST_P(DatabaseConformance, IncrementsKeepIntegersAndStartFromZero)
{
    // stored is the starting value of field "n", where std::nullopt leaves "n" out. by is the
    // increment sentinel and expected is the value read back.
    struct Case
    {
        const char *name;
        std::optional<Value> stored;
        Value by;
        Value expected;
    };
    // Cases show the rules: an integer plus an integer stays an integer, and any double makes a
    // double (2 + 0.5 = 2.5). A missing field, text, null or map counts as zero, so "x" + 2 gives
    // 2. Overflow saturates at kMaxInt.
    const QList<Case> cases = {
        {"missing + integer", std::nullopt, Value::increment(qint64(3)), qint64(3)},
        {"missing + double", std::nullopt, Value::increment(1.5), 1.5},
        {"integer + integer", qint64(2), Value::increment(qint64(3)), qint64(5)},
        {"integer - integer", qint64(2), Value::increment(qint64(-3)), qint64(-1)},
        {"integer + double", qint64(2), Value::increment(0.5), 2.5},
        {"double + integer", 2.0, Value::increment(qint64(1)), 3.0},
        {"double + double", 0.25, Value::increment(0.5), 0.75},
        {"text + integer", "x", Value::increment(qint64(2)), qint64(2)},
        {"null + double", Value(), Value::increment(-1.0), -1.0},
        {"map + integer", Map{{"a", qint64(1)}}, Value::increment(qint64(7)), qint64(7)},
        {"overflow saturates", kMaxInt, Value::increment(qint64(1)), kMaxInt},
        {"large integers stay exact", qint64(9007199254740993), Value::increment(qint64(2)),
         qint64(9007199254740995)},
    };
    const DocumentReference ref = document("writes/counter");
    for (const Case &c : cases) {
        // "other" checks that an increment leaves the rest of the document untouched.
        Map initial{{"other", "kept"}};
        if (c.stored)
            initial.insert("n", *c.stored);
        // A fresh plain set per case stops one case's "n" from carrying into the next.
        run(ref.set(initial));
        run(ref.update({{"n", c.by}}));
        const DocumentSnapshot after = run(ref.get());
        EXPECT_TRUE(sameValue(c.expected, after.data.value("n"))) << c.name;
        EXPECT_EQ(after.data.value("other").stringValue(), "kept") << c.name;
    }
}

TEST_P(DatabaseConformance, IncrementsInSetsAndNestedMaps)
{
    const DocumentReference ref = document("writes/counter");
    run(ref.set({{"totals", Map{{"sold", qint64(4)}, {"paid", 10.0}}}}));
    // Inside a merge set, increments apply to the nested stored values: sold 4 + 1 = 5, and paid
    // 10.0 + 5 = 15.0, which stays a double because the stored value is one.
    run(ref.set({{"totals", Map{{"sold", Value::increment(qint64(1))},
                                {"paid", Value::increment(qint64(5))}}}},
                true));
    EXPECT_TRUE(
        sameMap({{"totals", Map{{"sold", qint64(5)}, {"paid", 15.0}}}}, run(ref.get()).data));
    // A plain set replaces the document first: the increment starts from nothing.
    run(ref.set({{"totals", Map{{"sold", Value::increment(qint64(1))}}}}));
    // 0 + 1 = 1, because the replaced document held no "sold".
    EXPECT_TRUE(sameMap({{"totals", Map{{"sold", qint64(1)}}}}, run(ref.get()).data));
}

TEST_P(DatabaseConformance, ArrayUnionAndRemoval)
{
    struct Case
    {
        const char *name;
        std::optional<Value> stored;
        Value change;
        Array expected;
    };
    // Shared as both a starting array and, in the absent-element case, the expected result.
    const Array numbers{qint64(1), qint64(2), qint64(3)};
    // Union appends only operands not already present, in operand order, and collapses repeats
    // among the operands (4, 4 adds one 4). Duplicates already stored are kept. A text field is
    // treated as empty. Maps are compared by their whole content. Remove drops every element equal
    // to any operand, and on a missing field it yields an empty array.
    const QList<Case> cases = {
        {"union adds missing elements in order",
         numbers,
         Value::arrayUnion({qint64(3), qint64(4), qint64(4), qint64(5)}),
         {qint64(1), qint64(2), qint64(3), qint64(4), qint64(5)}},
        {"union on a missing field", std::nullopt, Value::arrayUnion({"a", "b", "a"}), {"a", "b"}},
        {"union on a text", "x", Value::arrayUnion({"a"}), {"a"}},
        {"union keeps stored duplicates",
         Array{"a", "a"},
         Value::arrayUnion({"a", "b"}),
         {"a", "a", "b"}},
        {"union compares maps whole",
         Array{Map{{"k", qint64(1)}}},
         Value::arrayUnion({Map{{"k", qint64(1)}}, Map{{"k", qint64(2)}}}),
         {Map{{"k", qint64(1)}}, Map{{"k", qint64(2)}}}},
        {"remove takes every equal element",
         Array{qint64(1), qint64(2), qint64(1), qint64(3), qint64(2)},
         Value::arrayRemove({qint64(1), qint64(2)}),
         {qint64(3)}},
        {"remove on a missing field", std::nullopt, Value::arrayRemove({"a"}), {}},
        {"remove of an absent element", numbers, Value::arrayRemove({qint64(9)}), numbers},
        {"remove of maps",
         Array{Map{{"k", qint64(1)}}, "x"},
         Value::arrayRemove({Map{{"k", qint64(1)}}}),
         {"x"}},
    };
    const DocumentReference ref = document("writes/list");
    for (const Case &c : cases) {
        // When stored is std::nullopt, an empty document is still written, so the update below
        // finds it existing and does not fail with NotFound.
        Map initial;
        if (c.stored)
            initial.insert("list", *c.stored);
        run(ref.set(initial));
        run(ref.update({{"list", c.change}}));
        EXPECT_TRUE(sameValue(c.expected, run(ref.get()).data.value("list"))) << c.name;
    }
}

TEST_P(DatabaseConformance, ServerTimestampsAreTheCommitTime)
{
    // Together with after, this brackets the commit on the local clock for the window check.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const DocumentReference first = document("writes/first");
    const DocumentReference second = document("writes/second");
    // One batch holds three serverTimestamp sentinels across two documents and one nested map. All
    // must resolve to the same commit time, which is also the document's updateTime.
    run(db().batch()
            .set(first, {{"createdAt", Value::serverTimestamp()},
                         {"nested", Map{{"at", Value::serverTimestamp()}}}})
            .set(second, {{"createdAt", Value::serverTimestamp()}})
            .commit());
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const DocumentSnapshot a = run(first.get());
    const DocumentSnapshot b = run(second.get());
    ASSERT_TRUE(a.data.value("createdAt").isTimestamp());
    const Timestamp commitTime = a.data.value("createdAt").timestampValue();
    EXPECT_EQ(a.data.value("nested").mapValue().value("at").timestampValue(), commitTime);
    EXPECT_EQ(b.data.value("createdAt").timestampValue(), commitTime);
    EXPECT_EQ(a.updateTime, commitTime);
    // A sanity window on the machine's clock, not a measure of speed.
    EXPECT_GE(commitTime.toMSecsSinceEpoch(), before - 60000);
    // For example, with before at t ms the commit time may be as early as t - 60000.
    EXPECT_LE(commitTime.toMSecsSinceEpoch(), after + 60000);

    // A later, separate commit must get a strictly greater timestamp and move updateTime forward.
    run(first.update({{"createdAt", Value::serverTimestamp()}}));
    const DocumentSnapshot later = run(first.get());
    EXPECT_GT(later.data.value("createdAt").timestampValue(), commitTime);
    EXPECT_GT(later.updateTime, a.updateTime);
}

TEST_P(DatabaseConformance, BatchesLandWholeOrNotAtAll)
{
    const DocumentReference invoice = document("shops/s1/invoices/i1");
    const DocumentReference product = document("shops/s1/products/p1");
    const DocumentReference missing = document("shops/s1/products/none");
    run(product.set({{"quantity", qint64(10)}}));

    WriteBatch failing = db().batch();
    // The third write updates a document that does not exist, so the commit fails with NotFound.
    failing.set(invoice, {{"total", 5.0}})
        .update(product, {{"quantity", Value::increment(qint64(-1))}})
        .update(missing, {{"quantity", Value::increment(qint64(-1))}});
    EXPECT_EQ(errorOf([&] { run(failing.commit()); }), ErrorCode::NotFound);
    // Neither earlier write landed: the invoice is absent and the quantity is still 10.
    EXPECT_FALSE(run(invoice.get()).exists);
    EXPECT_TRUE(sameValue(qint64(10), run(product.get()).data.value("quantity")));

    // Later writes of a batch see the earlier ones.
    WriteBatch batch = db().batch();
    // The update of invoice works because the set before it already created the document. The
    // quantity goes 10 - 1 - 2 = 7. The set then remove leaves "none" absent.
    batch.set(invoice, {{"total", 5.0}})
        .update(invoice, {{"paid", 2.0}})
        .update(product, {{"quantity", Value::increment(qint64(-1))}})
        .update(product, {{"quantity", Value::increment(qint64(-2))}})
        .set(missing, {{"quantity", qint64(1)}})
        .remove(missing);
    // size counts each queued write, six here, not each distinct document.
    EXPECT_EQ(batch.size(), 6);
    run(batch.commit());
    EXPECT_TRUE(sameMap({{"total", 5.0}, {"paid", 2.0}}, run(invoice.get()).data));
    EXPECT_TRUE(sameValue(qint64(7), run(product.get()).data.value("quantity")));
    EXPECT_FALSE(run(missing.get()).exists);
}

TEST_P(DatabaseConformance, CreateWritesOnlyADocumentNotYetStored)
{
    const DocumentReference invoice = document("shops/s1/invoices/i1");
    const DocumentReference product = document("shops/s1/products/p1");
    run(product.set({{"quantity", qint64(10)}}));
    // The create and the stock decrement share one batch, so a refused create also cancels the
    // decrement.
    const auto sale = [&](double total) {
        WriteBatch batch = db().batch();
        batch.create(invoice, {{"total", total}, {"createdAt", Value::serverTimestamp()}})
            .update(product, {{"quantity", Value::increment(qint64(-1))}});
        run(batch.commit());
    };
    sale(5.0);
    const DocumentSnapshot created = run(invoice.get());
    EXPECT_TRUE(sameValue(5.0, created.data.value("total")));
    EXPECT_EQ(created.data.value("createdAt").kind(), Value::Kind::Timestamp);

    // The same sale again is refused whole: neither the invoice nor the stock changes.
    EXPECT_EQ(errorOf([&] { sale(6.0); }), ErrorCode::AlreadyExists);
    EXPECT_TRUE(sameValue(5.0, run(invoice.get()).data.value("total")));
    EXPECT_TRUE(sameValue(qint64(9), run(product.get()).data.value("quantity")));
    // Once deleted, it may be created again.
    run(invoice.remove());
    sale(7.0);
    EXPECT_TRUE(sameValue(7.0, run(invoice.get()).data.value("total")));
    // 9 - 1 = 8 after the third sale succeeds on the re-created invoice.
    EXPECT_TRUE(sameValue(qint64(8), run(product.get()).data.value("quantity")));
}

// The first of two writers creates the document, the others change only the named fields, however
// their commits meet.
TEST_P(DatabaseConformance, CreateOrUpdateCreatesOnceThenChangesOnlyTheNamedFields)
{
    const DocumentReference customer = document("shops/s1/customers/c1");
    // Returns the commit task without awaiting it, so two sales can be started before either is
    // run. The first map of createOrUpdate is written when the customer is absent; the second map
    // applies when it exists.
    const auto sale = [&](const QString &invoice, double debt) {
        WriteBatch batch = db().batch();
        batch.create(document("shops/s1/invoices/" + invoice), {{"debt", debt}})
            .createOrUpdate(customer,
                            {{"name", "Mona"},
                             {"debt", debt},
                             {"ordersCount", qint64(1)},
                             {"createdAt", Value::serverTimestamp()}},
                            {{"debt", Value::increment(debt)},
                             {"ordersCount", Value::increment(qint64(1))}});
        return batch.commit();
    };
    run(sale("i1", 5.0));
    const DocumentSnapshot created = run(customer.get());
    EXPECT_TRUE(sameValue("Mona", created.data.value("name")));
    EXPECT_TRUE(sameValue(5.0, created.data.value("debt")));
    EXPECT_TRUE(sameValue(qint64(1), created.data.value("ordersCount")));
    ASSERT_EQ(created.data.value("createdAt").kind(), Value::Kind::Timestamp);

    // A later sale names only debt and ordersCount in its second map, so this name must survive.
    run(customer.update({{"name", "Mona A."}}));
    run(sale("i2", 2.5));
    // Two at once, both started before either has landed.
    QCoro::Task<void> third = sale("i3", 1.0);
    // Both tasks exist before either is run, so their commits may interleave.
    QCoro::Task<void> fourth = sale("i4", 0.5);
    run(std::move(third));
    run(std::move(fourth));
    // debt 5.0 + 2.5 + 1.0 + 0.5 = 9.0 and ordersCount 1 + 1 + 1 + 1 = 4. createdAt keeps its
    // first value, because only the second map applies once the customer exists.
    EXPECT_TRUE(sameMap({{"name", "Mona A."},
                         {"debt", 9.0},
                         {"ordersCount", qint64(4)},
                         {"createdAt", created.data.value("createdAt")}},
                        run(customer.get()).data));

    // Refused whole when another of its writes is: the invoice stored already stands.
    EXPECT_EQ(errorOf([&] { run(sale("i1", 7.0)); }), ErrorCode::AlreadyExists);
    // The refused batch's increment of 7.0 was discarded with it.
    EXPECT_TRUE(sameValue(9.0, run(customer.get()).data.value("debt")));
    // Two at once on a document nobody has: one creates it, the other adds to it.
    const DocumentReference fresh = document("shops/s1/customers/c2");
    const auto first = [&](const QString &invoice, double debt) {
        WriteBatch batch = db().batch();
        batch.create(document("shops/s1/invoices/" + invoice), {{"debt", debt}})
            .createOrUpdate(fresh, {{"debt", debt}, {"ordersCount", qint64(1)}},
                            {{"debt", Value::increment(debt)},
                             {"ordersCount", Value::increment(qint64(1))}});
        return batch.commit();
    };
    QCoro::Task<void> one = first("j1", 3.0);
    QCoro::Task<void> two = first("j2", 4.0);
    run(std::move(one));
    run(std::move(two));
    // 3.0 + 4.0 = 7.0 and 1 + 1 = 2, whichever of the two commits creates the document.
    EXPECT_TRUE(sameMap({{"debt", 7.0}, {"ordersCount", qint64(2)}}, run(fresh.get()).data));
    // i1 to i4 plus j1 and j2 make six, and the refused second i1 added none.
    EXPECT_EQ(run(collection("shops/s1/invoices").count()), 6);
}

// UTF-8 cannot hold a lone surrogate: a text holding one would come back changed, so a write
// or a look-up with one is refused whole, the same on every engine.
TEST_P(DatabaseConformance, TextsWithALoneSurrogateAreRefusedAndNothingIsWritten)
{
    // high and low are single surrogate code units, each invalid when it stands alone in UTF-8.
    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    // pair is a well-formed text, stored and queried below as the control that must keep working.
    const QString pair = QString::fromUtf8("\xF0\x9F\xA7\xBE");
    const DocumentReference customer = document("shops/s1/customers/c1");
    run(customer.set({{"phone", "0770" + pair}, {"debt", 1.0}}));
    struct Case
    {
        const char *what;
        Map data;
    };
    // Lone surrogates appear in a value, in a field name, deep in an array, in a sentinel's
    // operand and in a nested map. Each one must be found wherever it sits.
    const QList<Case> cases = {
        {"a high surrogate at the end of a text", {{"phone", "0770" + high}}},
        {"a low surrogate alone", {{"phone", low + "0770"}}},
        {"two high surrogates", {{"phone", high + high + low}}},
        {"a field name", {{"note" + high, "x"}}},
        {"deep in an array", {{"items", Array{Map{{"name", high}}}}}},
        {"in an array union", {{"tags", Value::arrayUnion({Value(low)})}}},
        {"in a nested map", {{"totals", Map{{"label", high}}}}},
    };
    for (const Case &c : cases) {
        WriteBatch batch = db().batch();
        // Pairing a valid increment with the bad set shows that refusal discards the whole batch,
        // valid write included.
        batch.update(customer, {{"debt", Value::increment(5.0)}})
            .set(document("shops/s1/x/y"), c.data);
        EXPECT_EQ(errorOf([&] { run(batch.commit()); }), ErrorCode::InvalidArgument) << c.what;
        // The same data sent as a single update is refused too.
        EXPECT_EQ(errorOf([&] { run(customer.update(c.data)); }), ErrorCode::InvalidArgument)
            << c.what;
    }
    // After every refused case, neither document changed: the set target was never created and
    // debt is still 1.0.
    EXPECT_FALSE(run(document("shops/s1/x/y").get()).exists);
    EXPECT_TRUE(sameMap({{"phone", "0770" + pair}, {"debt", 1.0}}, run(customer.get()).data));
    // A look-up by such a text is refused too, rather than matching what "?" would match.
    const Query byPhone = collection("shops/s1/customers").where("phone", "0770" + high);
    EXPECT_EQ(errorOf([&] { run(byPhone.get()); }), ErrorCode::InvalidArgument);
    EXPECT_EQ(errorOf([&] { run(byPhone.count()); }), ErrorCode::InvalidArgument);
    // The well-formed text still matches the one stored customer.
    EXPECT_EQ(run(collection("shops/s1/customers").where("phone", "0770" + pair).get()).size(), 1);
}

TEST_P(DatabaseConformance, AddGivesAutomaticIds)
{
    const CollectionReference invoices = collection("invoices");
    const DocumentReference a = run(invoices.add({{"n", qint64(1)}}));
    const DocumentReference b = run(invoices.add({{"n", qint64(2)}}));
    // Each add chooses its own id, so two adds never reuse the same document.
    EXPECT_NE(a.id(), b.id());
    // The new document sits directly in the collection it was added to.
    EXPECT_EQ(a.parent().path(), invoices.path());
    EXPECT_TRUE(sameValue(qint64(2), run(b.get()).data.value("n")));
    EXPECT_EQ(run(invoices.count()), 2);
}

} // namespace zelvanor::docdb::conformance
