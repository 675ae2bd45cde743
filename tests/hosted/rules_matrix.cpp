/*
 * Checks a table of permission rows against every actor. SetUp signs up one auth-emulator user per
 * actor, each with an uncached engine that asks that user for its token. SignedOut gets an engine
 * with no token, and an owner engine passes every rule. seedWorld writes, through the owner, a
 * world with names unique to the run and to each call. tryCell performs one row's operation as one
 * actor and checks that it went through only when the row allows that actor. It then reads back
 * through the owner to check that an allowed write stored what was sent and a refused write
 * changed nothing. expectMatrix walks every row and actor, seeding a new world after each write
 * that went through.
 */
#include "tests/hosted/rules_matrix.h"

#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/plugins/identity/conformance/auth_conformance.h"

namespace zelvanor::docdb::rules {

const char *actorName(Actor actor)
{
    // These names appear in failure messages. "?" is returned only for a value outside the listed
    // cases.
    switch (actor) {
    case Actor::Admin:
        return "administrator";
    case Actor::ManagerA:
        return "manager of A";
    case Actor::EmployeeA:
        return "employee of A";
    case Actor::ManagerB:
        return "manager of B";
    case Actor::NoProfile:
        return "signed in without a profile";
    case Actor::Inactive:
        return "inactive employee of A";
    case Actor::Former:
        return "employee of the deleted shop D";
    case Actor::SignedOut:
        return "signed out";
    }
    return "?";
}

Op getOf(QString path)
{
    // The builders pair a kind with a document or collection path. Only the write kinds take the
    // data they send.
    return {Op::Kind::Get, std::move(path)};
}
Op listOf(QString path)
{
    return {Op::Kind::List, std::move(path)};
}
Op setOf(QString path, Map data)
{
    return {Op::Kind::Set, std::move(path), std::move(data)};
}
Op mergeOf(QString path, Map data)
{
    return {Op::Kind::Merge, std::move(path), std::move(data)};
}
Op updateOf(QString path, Map data)
{
    return {Op::Kind::Update, std::move(path), std::move(data)};
}
Op deleteOf(QString path)
{
    return {Op::Kind::Delete, std::move(path)};
}

Map stamped(Map data)
{
    // A server timestamp cannot be compared by value. isWrittenValue accepts any stored timestamp
    // that differs from the one before.
    data.insert(QStringLiteral("createdAt"), Value::serverTimestamp());
    return data;
}

Map with(Map data, const char *key, Value value)
{
    // Adds the key or replaces its value, and returns the changed copy.
    data.insert(QString::fromLatin1(key), std::move(value));
    return data;
}

namespace {

// Every seeded createdAt uses this fixed time, so a server timestamp written over it must come out
// different.
const Timestamp kLongAgo{1767225600, 0};

Map profile(const char *role, const QString &storeId, bool active = true)
{
    // An empty storeId stores a null storeId, and createdBy becomes "x" instead of the store id.
    return {{"username", Value("u")},
            {"role", Value(role)},
            {"storeId", storeId.isEmpty() ? Value() : Value(storeId)},
            {"fullName", Value("n")},
            {"phone", Value("0770")},
            {"active", Value(active)},
            {"createdAt", Value(kLongAgo)},
            {"createdBy", Value(storeId.isEmpty() ? "x" : storeId)}};
}

Map shop(const char *name)
{
    return {
        {"storeName", Value(name)},     {"ownerName", Value("o")}, {"managerUsername", Value("m")},
        {"ownerPhone", Value("0770")},  {"email", Value("")},      {"whatsapp", Value("")},
        {"createdAt", Value(kLongAgo)}, {"createdBy", Value("x")}};
}

// The records of one shop, as the application stores them.
void seedRecords(std::map<QString, Map> &seed, const QString &shopPath)
{
    const auto at = [&](const char *rest) { return shopPath + QLatin1Char('/') + rest; };
    seed[at("products/p1")] = {{"name", Value("tea")},        {"category", Value("c")},
                               {"price", Value(2.5)},         {"cost", Value(1.0)},
                               {"quantity", Value(10)},       {"reorderLevel", Value(3)},
                               {"createdAt", Value(kLongAgo)}};
    // The invoice sells three teas at 2.5 each, which makes both the total and the paid amount
    // 7.5.
    seed[at("invoices/i1")] = {{"items", Value(Array{Value(Map{{"productId", Value("p1")},
                                                               {"name", Value("tea")},
                                                               {"price", Value(2.5)},
                                                               {"cost", Value(1.0)},
                                                               {"qty", Value(3)}})})},
                               {"total", Value(7.5)},
                               {"paidAmount", Value(7.5)},
                               {"paymentMethod", Value("cash")},
                               {"customerName", Value()},
                               {"customerPhone", Value()},
                               {"soldByName", Value("s")},
                               {"createdAt", Value(kLongAgo)}};
    seed[at("customers/c1")] = {{"name", Value("c")},
                                {"phone", Value("0790")},
                                {"debt", Value(70.0)},
                                {"ordersCount", Value(1)},
                                {"createdAt", Value(kLongAgo)}};
    seed[at("payments/pay1")] = {{"customerId", Value("c1")},
                                 {"customerName", Value("c")},
                                 {"amount", Value(10.0)},
                                 {"createdAt", Value(kLongAgo)}};
    seed[at("expenses/e1")] = {{"amount", Value(5.0)},
                               {"category", Value("rent")},
                               {"note", Value()},
                               {"createdAt", Value(kLongAgo)}};
    seed[at("inventoryLog/l1")] = {{"productId", Value("p1")}, {"productName", Value("tea")},
                                   {"type", Value("added")},   {"quantityDelta", Value(10)},
                                   {"note", Value()},          {"createdAt", Value(kLongAgo)}};
    seed[at("backups/b1")] = {{"productsCount", Value(1)},
                              {"customersCount", Value(1)},
                              {"invoicesCount", Value(1)},
                              {"createdAt", Value(kLongAgo)}};
    const auto message = [](bool fromAdmin) {
        // A message from the admin counts as read by the admin and unread by the store. A message
        // from the store is the reverse.
        return Map{{"text", Value("hi")},
                   {"fromAdmin", Value(fromAdmin)},
                   {"senderName", Value("s")},
                   {"readByAdmin", Value(fromAdmin)},
                   {"readByStore", Value(!fromAdmin)},
                   {"createdAt", Value(kLongAgo)}};
    };
    seed[at("messages/fromAdmin")] = message(true);
    seed[at("messages/fromStore")] = message(false);
}

// What the stored value must be after the write sent `sent` over `before`.
bool isWrittenValue(const std::optional<Value> &stored, const Value &sent,
                    const std::optional<Value> &before)
{
    // A field missing after the write is right only if the write sent a delete for it.
    if (!stored)
        return sent.kind() == Value::Kind::Delete;
    switch (sent.kind()) {
    case Value::Kind::ServerTimestamp:
        // The stored value must be a timestamp that differs from the one before, for example any
        // time other than kLongAgo.
        return stored->isTimestamp() && (!before || !(*stored == *before));
    case Value::Kind::Increment:
        // An integer increment must leave an integer. With 10 before and an increment of 5, the
        // value must be 15, and a missing old value counts as 0.
        if (sent.isIntegerIncrement())
            return stored->isInteger() &&
                   stored->integerValue() ==
                       (before ? before->integerValue() : 0) + sent.integerValue();
        // A non-integer increment is compared as doubles.
        return stored->numberValue() == (before ? before->numberValue() : 0) + sent.doubleValue();
    case Value::Kind::ArrayUnion: {
        // Elements of sent are appended in order unless already present. For example, [a, b] with
        // [b, c] must become [a, b, c].
        Array expected = before && before->isArray() ? before->arrayValue() : Array{};
        for (const Value &element : sent.arrayValue()) {
            if (!expected.contains(element))
                expected.append(element);
        }
        return *stored == Value(expected);
    }
    case Value::Kind::ArrayRemove: {
        // removeAll drops every copy, so [a, b, a] minus [a] must become [b].
        Array expected = before && before->isArray() ? before->arrayValue() : Array{};
        for (const Value &element : sent.arrayValue())
            expected.removeAll(element);
        return *stored == Value(expected);
    }
    default:
        // The kind is compared as well as the value, so a number stored as a different kind than
        // sent fails.
        return stored->kind() == sent.kind() && *stored == sent;
    }
}

QCoro::Task<void> perform(Database db, Op op)
{
    // Only whether the call throws matters. Anything read is discarded.
    switch (op.kind) {
    case Op::Kind::Get:
        co_await db.document(op.path).get();
        break;
    case Op::Kind::List:
        co_await db.collection(op.path).get();
        break;
    case Op::Kind::Set:
        co_await db.document(op.path).set(op.data);
        break;
    case Op::Kind::Merge:
        // The Merge kind is a set with its second argument true, unlike Set.
        co_await db.document(op.path).set(op.data, true);
        break;
    case Op::Kind::Update:
        co_await db.document(op.path).update(op.data);
        break;
    case Op::Kind::Delete:
        co_await db.document(op.path).remove();
        break;
    }
}

bool isWrite(const Op &op)
{
    return op.kind != Op::Kind::Get && op.kind != Op::Kind::List;
}

} // namespace

void RulesMatrixTest::SetUp()
{
    ZELVANOR_REQUIRE_EMULATORS(m_env);
    // No local cache on any side: every answer is the service's own, a refusal included (a
    // cached engine reports a slow commit done once queued).
    auto owner = testing::ownerSettings(m_env);
    // A cleared cacheFolder makes the owner engine uncached as well.
    owner.cacheFolder.clear();
    m_owner = std::make_shared<firestore::FirestoreEngine>(owner);
    // m_run goes into every actor's email and every seeded name, so runs against one emulator do
    // not collide.
    m_run = autoId().toLower();
    for (Actor actor : kEveryActor) {
        if (actor != Actor::SignedOut)
            m_callers[actor] =
                signUp(QStringLiteral("%1.%2@rules.test").arg(int(actor)).arg(m_run));
    }
    m_callers[Actor::SignedOut] =
        Caller{nullptr, {}, std::make_shared<firestore::FirestoreEngine>(uncachedSettings())};
}

firestore::FirestoreSettings RulesMatrixTest::uncachedSettings() const
{
    // Only the emulator's project and host are set here. There is no cacheFolder, and the caller
    // supplies any token source.
    firestore::FirestoreSettings settings;
    settings.projectId = m_env.projectId;
    settings.host = m_env.firestoreHost;
    settings.useTls = false;
    return settings;
}

RulesMatrixTest::Caller RulesMatrixTest::signUp(const QString &email)
{
    identity::firebase::FirebaseAuthOptions options;
    options.emulatorHost = m_env.authHost;
    auto auth = identity::firebase::FirebaseAuth::create(options);
    const auto user = identity::testing::runAuth(
        auth->createUserWithEmailAndPassword(email, QStringLiteral("secret-1")));
    EXPECT_TRUE(user.value);
    // The token lambda holds only a weak pointer. The Caller's shared pointer keeps the auth
    // object alive, and once it is gone the lambda yields an empty token.
    std::weak_ptr<identity::Auth> weak = auth;
    firestore::FirestoreSettings settings = uncachedSettings();
    // The engine asks the client for its token before each call, as the app does.
    settings.idToken = [weak]() -> QCoro::Task<QString> {
        if (auto a = weak.lock())
            co_return co_await a->idToken(false);
        co_return QString();
    };
    return Caller{auth, user.value ? user.value->uid : QString(),
                  std::make_shared<firestore::FirestoreEngine>(settings)};
}

World RulesMatrixTest::seedWorld()
{
    World w;
    // ++m_cell makes every world's names new. For example, the third world of a run gets ids
    // ending in "<run>-3".
    const QString cell = QStringLiteral("%1-%2").arg(m_run).arg(++m_cell);
    w.aId = QStringLiteral("A-") + cell;
    w.bId = QStringLiteral("B-") + cell;
    w.dId = QStringLiteral("D-") + cell;
    w.a = QStringLiteral("stores/") + w.aId;
    w.b = QStringLiteral("stores/") + w.bId;
    w.d = QStringLiteral("stores/") + w.dId;
    w.index = QStringLiteral("usernameIndex/name-") + cell;
    w.newId = QStringLiteral("new-") + cell;
    w.employee2 = QStringLiteral("users/emp2-") + cell;
    // The uids are copied into the world so that rows can build user paths and operations from
    // them.
    for (const auto &[actor, caller] : m_callers)
        w.uid[actor] = caller.uid;

    auto &seed = w.seeded;
    seed[w.user(Actor::Admin)] = profile("admin", {});
    seed[w.user(Actor::ManagerA)] = profile("manager", w.aId);
    seed[w.user(Actor::EmployeeA)] = profile("employee", w.aId);
    seed[w.user(Actor::ManagerB)] = profile("manager", w.bId);
    seed[w.user(Actor::Inactive)] = profile("employee", w.aId, false);
    seed[w.user(Actor::Former)] = profile("employee", w.dId);
    seed[w.employee2] = profile("employee", w.aId);
    seed[w.a] = shop("A");
    seed[w.b] = shop("B");
    seedRecords(seed, w.a);
    // Shop B gets a copy of A's product, so a row can compare the two shops' products.
    seed[w.b + QStringLiteral("/products/p1")] = seed[w.a + QStringLiteral("/products/p1")];
    seedRecords(seed, w.d); // what a deleted shop leaves behind
    // Employee A is also listed under shop A's employees, keyed by that employee's uid.
    seed[w.a + QStringLiteral("/employees/") + w.uid[Actor::EmployeeA]] =
        profile("employee", w.aId);
    seed[QStringLiteral("adminSecrets/") + w.aId] = {{"password", Value("secret-1")}};
    seed[w.index] = {{"phones", Value(Array{Value(kPhone1), Value(kPhone2)})}};

    Database db(m_owner);
    // All seeded documents go in one owner batch.
    WriteBatch batch = db.batch();
    for (const auto &[path, data] : seed)
        batch.set(db.document(path), data);
    // The batch also deletes the NoProfile user's document, so that actor stays signed in without
    // a profile.
    batch.remove(db.document(w.user(Actor::NoProfile)));
    testing::run(batch.commit());
    return w;
}

bool RulesMatrixTest::tryCell(const Row &row, Actor actor, const World &world)
{
    const Op op = row.op(world, m_callers[actor].uid);
    const bool allowed = row.allowed.contains(actor);
    const QString where = QStringLiteral("%1: %2").arg(actorName(actor), row.what);
    // The document as it is before the cell: one shared by every world (the published version)
    // is not seeded, so a refusal is held against what was there.
    const DocumentSnapshot before =
        isWrite(op) ? testing::run(m_owner->getDocument(Path::parse(op.path))) : DocumentSnapshot{};
    // Any DbError from perform counts as a refusal here. The catch then demands that it was
    // PermissionDenied.
    try {
        testing::run(perform(Database(m_callers[actor].engine), op));
        EXPECT_TRUE(allowed) << where.toStdString() << ": went through";
        if (allowed && isWrite(op))
            expectWritten(op, world, where);
        // Only a write that went through returns true, which tells expectMatrix the world has
        // changed.
        return isWrite(op);
    } catch (const DbError &error) {
        EXPECT_FALSE(allowed) << where.toStdString() << ": refused: " << error.what();
        EXPECT_EQ(error.code(), ErrorCode::PermissionDenied)
            << where.toStdString() << ": " << error.what();
        if (isWrite(op))
            expectUntouched(op, before, where);
        return false;
    }
}

void RulesMatrixTest::expectWritten(const Op &op, const World &world, const QString &where)
{
    const DocumentSnapshot stored = testing::run(m_owner->getDocument(Path::parse(op.path)));
    if (op.kind == Op::Kind::Delete) {
        EXPECT_FALSE(stored.exists) << where.toStdString() << ": still there";
        return;
    }
    ASSERT_TRUE(stored.exists) << where.toStdString() << ": not written";
    const auto seeded = world.seeded.find(op.path);
    // A Set replaces the whole document, so it has no old values. Merge and Update compare against
    // the seeded value of that key, if there was one.
    const auto before = [&](const QString &key) -> std::optional<Value> {
        if (op.kind == Op::Kind::Set || seeded == world.seeded.end() ||
            !seeded->second.contains(key))
            return std::nullopt;
        return seeded->second.value(key);
    };
    if (op.kind == Op::Kind::Set) {
        // After a Set, the stored keys must be exactly the keys sent. Seeded fields that were not
        // sent must be gone.
        EXPECT_EQ(stored.data.keys(), op.data.keys()) << where.toStdString();
    }
    for (auto it = op.data.cbegin(); it != op.data.cend(); ++it) {
        EXPECT_TRUE(isWrittenValue(stored.field(it.key()), it.value(), before(it.key())))
            << where.toStdString() << ": " << it.key().toStdString() << " is "
            << stored.data.value(it.key()).debugString().toStdString();
    }
}

void RulesMatrixTest::expectUntouched(const Op &op, const DocumentSnapshot &before,
                                      const QString &where)
{
    const DocumentSnapshot stored = testing::run(m_owner->getDocument(Path::parse(op.path)));
    // A refused write must neither create nor delete the document, nor change any field.
    EXPECT_EQ(stored.exists, before.exists) << where.toStdString() << ": written or deleted anyway";
    EXPECT_EQ(stored.data, before.data) << where.toStdString() << ": changed anyway";
}

void RulesMatrixTest::expectMatrix(const QList<Row> &rows)
{
    // A read or a refused write leaves the world as seeded (the refusal is checked to have
    // changed nothing), so only a write that went through calls for a new world.
    for (const Row &row : rows) {
        // A fresh world per row keeps one row's writes out of the next row's checks.
        World world = seedWorld();
        for (Actor actor : kEveryActor) {
            if (tryCell(row, actor, world))
                world = seedWorld();
        }
    }
}

} // namespace zelvanor::docdb::rules
