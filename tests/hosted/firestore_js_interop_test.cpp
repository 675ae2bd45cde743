// The C++ client and the official Firebase JS SDK on one emulator: each reads what the other
// wrote with the same kinds and values, and each one's live queries see the other's commits.
#include "tests/hosted/emulator_env.h"
#include "tests/hosted/js_peer.h"

#include "app/models/invoice.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelvanor::docdb {
namespace {

using testing::EmulatorEnv;
using testing::JsPeer;
using namespace zelvanor::testing;

// The kind a value has on the wire, from the emulator's REST answer.
Value::Kind wireKind(const QJsonObject &value)
{
    // Each wire value object is expected to carry one of these keys, and the first key found
    // decides the kind.
    static const QList<std::pair<QString, Value::Kind>> kinds{
        {"nullValue", Value::Kind::Null},           {"booleanValue", Value::Kind::Boolean},
        {"integerValue", Value::Kind::Integer},     {"doubleValue", Value::Kind::Double},
        {"timestampValue", Value::Kind::Timestamp}, {"stringValue", Value::Kind::String},
        {"bytesValue", Value::Kind::Bytes},         {"arrayValue", Value::Kind::Array},
        {"mapValue", Value::Kind::Map}};
    for (const auto &[key, kind] : kinds) {
        if (value.contains(key))
            return kind;
    }
    // A value with none of the keys fails the test and is reported as Null, so the caller still
    // gets a kind.
    ADD_FAILURE() << "no kind in " << QJsonDocument(value).toJson().toStdString();
    return Value::Kind::Null;
}

// Every value, however deep, has the kind the wire carried.
void expectKindsMatchTheWire(const Value &value, const QJsonObject &wire, const QString &where)
{
    // Recurses through arrays and maps, building paths such as "list[2]" or "map.inner.n" for the
    // failure message. A failed ASSERT returns from the current level only.
    ASSERT_EQ(int(value.kind()), int(wireKind(wire))) << where.toStdString();
    if (value.isArray()) {
        const QJsonArray elements =
            wire.value("arrayValue").toObject().value("values").toArray();
        // Element counts must match before pairing elements by index.
        ASSERT_EQ(value.arrayValue().size(), elements.size()) << where.toStdString();
        for (qsizetype i = 0; i < elements.size(); ++i)
            expectKindsMatchTheWire(value.arrayValue().at(i), elements.at(i).toObject(),
                                    where + QStringLiteral("[%1]").arg(i));
    } else if (value.isMap()) {
        const QJsonObject fields = wire.value("mapValue").toObject().value("fields").toObject();
        // Field counts must match, so a field present on one side only is caught.
        ASSERT_EQ(value.mapValue().size(), fields.size()) << where.toStdString();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            expectKindsMatchTheWire(value.mapValue().value(it.key()), it.value().toObject(),
                                    where + QLatin1Char('.') + it.key());
    }
}

class FirestoreJsInteropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        // Each test writes under its own "stores/<id>" root, and both clients use that same root.
        m_db = makeOwnerEngine(m_env);
        // The peer writes documents of every kind of value where the access rules let no user
        // write them, so it acts as the emulator's owner, as this side does.
        m_peer = std::make_unique<JsPeer>();
        QString error;
        ASSERT_TRUE(m_peer->start(&error)) << error.toStdString();
    }

    QString at(const QString &path) const { return m_store + QLatin1Char('/') + path; }
    DocumentSnapshot get(const QString &path) { return run(m_db->getDocument(Path::parse(at(path)))); }
    void set(const QString &path, Map data)
    {
        run(m_db->commit({Write{Write::Type::Set, Path::parse(at(path)), std::move(data)}}));
    }

    // Sends {op, path, data} to the JS peer, leaving data out when empty. Every answer is expected
    // to carry ok = true.
    QJsonObject jsRequest(const QString &op, const QString &path, const QJsonObject &data = {})
    {
        QJsonObject request{{"op", op}, {"path", at(path)}};
        if (!data.isEmpty())
            request.insert("data", data);
        const QJsonObject answer = m_peer->request(request);
        EXPECT_TRUE(answer.value("ok").toBool())
            << op.toStdString() << ": " << answer.value("error").toString().toStdString();
        return answer;
    }
    // The document's fields as the JS SDK handed them over, tagged.
    QJsonObject jsGet(const QString &path)
    {
        const QJsonObject answer = jsRequest("get", path);
        EXPECT_TRUE(answer.value("exists").toBool()) << path.toStdString();
        return answer.value("data").toObject();
    }
    // The document's fields as the emulator stores them.
    QJsonObject wireFields(const QString &path)
    {
        QByteArray body;
        const int status = emulatorRequest(
            "GET", QStringLiteral("http://%1/v1/projects/%2/databases/(default)/documents/%3")
                       .arg(m_env.firestoreHost, m_env.projectId, at(path)),
            {}, &body);
        EXPECT_EQ(status, 200) << body.toStdString();
        return QJsonDocument::fromJson(body).object().value("fields").toObject();
    }

    EmulatorEnv m_env = EmulatorEnv::fromEnvironment();
    std::shared_ptr<DatabaseEngine> m_db;
    QString m_store = QStringLiteral("stores/") + autoId();
    std::unique_ptr<JsPeer> m_peer;
};

// The tag the peer gives a number, with isInteger saying whether the value is whole.
QJsonObject number(double v, bool isInteger)
{
    return {{"t", "number"}, {"v", v}, {"isInteger", isInteger}};
}

TEST_F(FirestoreJsInteropTest, JsReadsWhatCppWroteWithTheSameKinds)
{
    // The JS side has no integer type of its own, so each number's isInteger flag is checked.
    const Timestamp when{1767225600, 123456000};
    set("products/a",
        {{"int", Value(qint64(5))},
         {"wholeDouble", Value(5.0)},
         {"double", Value(2.5)},
         {"negative", Value(qint64(-9007199254740991))},
         {"when", Value(when)},
         {"stamped", Value::serverTimestamp()},
         {"text", Value(QStringLiteral("شاي أخضر"))},
         {"bytes", Value(QByteArray("\x00\x01\xff", 3))},
         {"flag", Value(false)},
         {"nothing", Value()},
         {"list", Value(Array{Value(1), Value(1.5), Value("a"), Value()})},
         {"map", Value(Map{{"inner", Value(Map{{"x", Value(true)}})}})}});

    const QJsonObject seen = jsGet("products/a");
    EXPECT_EQ(seen.value("int").toObject(), number(5, true));
    EXPECT_EQ(seen.value("double").toObject(), number(2.5, false));
    // -9007199254740991 is -(2^53 - 1), the lowest value a double still holds exactly as an
    // integer.
    EXPECT_EQ(seen.value("negative").toObject(), number(-9007199254740991.0, true));
    EXPECT_EQ(seen.value("when").toObject(), jsTimestamp(when.seconds, when.nanos));
    // A server timestamp is only known to be a timestamp.
    EXPECT_EQ(seen.value("stamped").toObject().value("t").toString(), "timestamp");
    EXPECT_EQ(seen.value("text").toObject(), jsString(QStringLiteral("شاي أخضر")));
    EXPECT_EQ(seen.value("bytes").toObject(), jsBytes(QByteArray("\x00\x01\xff", 3)));
    EXPECT_EQ(seen.value("flag").toObject(), jsBool(false));
    EXPECT_EQ(seen.value("nothing").toObject(), jsTagged("null"));
    EXPECT_EQ(seen.value("list").toObject(),
              jsArray({number(1, true), number(1.5, false), jsString("a"), jsTagged("null")}));
    EXPECT_EQ(seen.value("map").toObject(),
              jsMap({{"inner", jsMap({{"x", jsBool(true)}})}}));

    // A JS number cannot tell 5 from 5.0; the server's increment can: it keeps the stored kind.
    jsRequest("update", "products/a",
              {{"int", jsIncrement(1)}, {"wholeDouble", jsIncrement(1)}});
    // int, stored as an integer, goes from 5 to 6 as an integer. wholeDouble, stored as a double,
    // goes from 5.0 to 6.0 as a double. The same JS increment of 1 is sent to both.
    const DocumentSnapshot after = get("products/a");
    ASSERT_TRUE(after.data.value("int").isInteger()) << after.data.value("int").debugString().toStdString();
    EXPECT_EQ(after.data.value("int").integerValue(), 6);
    ASSERT_TRUE(after.data.value("wholeDouble").isDouble())
        << after.data.value("wholeDouble").debugString().toStdString();
    EXPECT_EQ(after.data.value("wholeDouble").doubleValue(), 6.0);
}

// One value the JS side writes: what it is given, the kind the emulator stores, and what C++ must
// read back.
struct JsWrite
{
    const char *name;
    QJsonObject sent;       // what the JS SDK is given
    Value::Kind kind;       // what it puts on the wire, as the emulator shows
    std::optional<Value> value; // what C++ reads; nullopt: only the kind is checked
};

TEST_F(FirestoreJsInteropTest, CppReadsWhatJsWroteAsTheWireCarriedIt)
{
    // The table expects whole JS numbers, even 3.0 and 2^53 - 1, to land as integers. 1e20, -0 and
    // Infinity land as doubles.
    const QList<JsWrite> cases{
        {"whole", jsNumber(3), Value::Kind::Integer, Value(qint64(3))},
        {"wholeWritten30", jsNumber(3.0), Value::Kind::Integer, Value(qint64(3))},
        {"fraction", jsNumber(2.5), Value::Kind::Double, Value(2.5)},
        {"largest", jsNumber(9007199254740991.0), Value::Kind::Integer,
         Value(qint64(9007199254740991))},
        {"beyondSafe", jsNumber(1e20), Value::Kind::Double, Value(1e20)},
        {"negativeZero", jsSpecialNumber("-0"), Value::Kind::Double, Value(-0.0)},
        {"infinity", jsSpecialNumber("Infinity"), Value::Kind::Double,
         Value(std::numeric_limits<double>::infinity())},
        {"when", jsTimestamp(1767225600, 123456000), Value::Kind::Timestamp,
         Value(Timestamp{1767225600, 123456000})},
        {"stamped", jsTagged("serverTimestamp"), Value::Kind::Timestamp, std::nullopt},
        {"text", jsString(QStringLiteral("دفتر ديون")), Value::Kind::String,
         Value(QStringLiteral("دفتر ديون"))},
        {"bytes", jsBytes(QByteArray("\xff\x00z", 3)), Value::Kind::Bytes,
         Value(QByteArray("\xff\x00z", 3))},
        {"flag", jsBool(true), Value::Kind::Boolean, Value(true)},
        {"nothing", jsTagged("null"), Value::Kind::Null, Value()},
        {"list", jsArray({jsNumber(1), jsNumber(0.5), jsTagged("null"), jsString("x")}),
         Value::Kind::Array, Value(Array{Value(1), Value(0.5), Value(), Value("x")})},
        {"map", jsMap({{"inner", jsMap({{"n", jsNumber(7)}, {"d", jsNumber(7.25)}})}}),
         Value::Kind::Map,
         Value(Map{{"inner", Value(Map{{"n", Value(7)}, {"d", Value(7.25)}})}})},
    };
    // Every case goes into one document written with a single set.
    QJsonObject data;
    for (const JsWrite &c : cases)
        data.insert(c.name, c.sent);
    jsRequest("set", "products/js", data);

    const DocumentSnapshot doc = get("products/js");
    ASSERT_TRUE(doc.exists);
    const QJsonObject wire = wireFields("products/js");
    for (const JsWrite &c : cases) {
        SCOPED_TRACE(c.name);
        const Value read = doc.data.value(c.name);
        // The stored kind is checked against the table, then C++'s read is checked against the
        // stored kind at every depth.
        EXPECT_EQ(int(wireKind(wire.value(c.name).toObject())), int(c.kind));
        expectKindsMatchTheWire(read, wire.value(c.name).toObject(), c.name);
        if (c.value) {
            EXPECT_EQ(read, *c.value) << read.debugString().toStdString();
        }
    }
    // -0.0 compares equal to 0.0, so only the sign bit shows that the negative zero survived.
    EXPECT_TRUE(std::signbit(doc.data.value("negativeZero").doubleValue()));
    // The document holds exactly the written fields and nothing more.
    EXPECT_EQ(doc.data.size(), cases.size());
}

TEST_F(FirestoreJsInteropTest, AnInvoiceReadsTheSameInBothClients)
{
    Invoice sale;
    // One line of 3 at price 2.5, so total 7.5.
    sale.items = {InvoiceItem{"p1", QStringLiteral("شاي"), 2.5, 1.0, 3}};
    sale.total = 7.5;
    sale.paidAmount = 5;
    sale.paymentMethod = PaymentMethod::zainCash;
    sale.customerName = QStringLiteral("أحمد");
    set("invoices/cpp", sale.toDoc());

    const QJsonObject seen = jsGet("invoices/cpp");
    // The payment method travels as its text name, and the unset seller's name as null.
    EXPECT_EQ(seen.value("paymentMethod").toObject(), jsString("zainCash"));
    EXPECT_EQ(seen.value("soldByName").toObject(), jsTagged("null"));
    EXPECT_EQ(seen.value("createdAt").toObject().value("t").toString(), "timestamp");
    // items is a tagged array whose "v" lists tagged maps. The first map's "v" holds the line's
    // fields.
    const QJsonObject line =
        seen.value("items").toObject().value("v").toArray().at(0).toObject().value("v").toObject();
    // qty 3 reaches JS as a whole number, and price 2.5 as a fraction.
    EXPECT_EQ(line.value("qty").toObject(), number(3, true));
    EXPECT_EQ(line.value("price").toObject(), number(2.5, false));

    jsRequest("set", "invoices/js",
              {{"items", jsArray({jsMap({{"productId", jsString("p2")},
                                         {"name", jsString(QStringLiteral("سكر"))},
                                         {"price", jsNumber(1.25)},
                                         {"cost", jsNumber(1)},
                                         {"qty", jsNumber(4)}})})},
               {"total", jsNumber(5)},
               {"paidAmount", jsNumber(5)},
               {"paymentMethod", jsString("masterCard")},
               {"customerName", jsTagged("null")},
               {"customerPhone", jsTagged("null")},
               {"soldByName", jsString(QStringLiteral("سارة"))},
               {"createdAt", jsTagged("serverTimestamp")}});
    // The JS-written invoice must map back: its null customerName becomes an empty optional, and
    // its server timestamp fills createdAt.
    const Invoice read = Invoice::fromDoc(get("invoices/js"));
    EXPECT_EQ(read.paymentMethod, PaymentMethod::masterCard);
    ASSERT_EQ(read.items.size(), 1);
    EXPECT_EQ(read.items[0].name, QStringLiteral("سكر"));
    EXPECT_EQ(read.items[0].qty, 4);
    EXPECT_EQ(read.items[0].price, 1.25);
    EXPECT_EQ(read.total, 5.0);
    EXPECT_FALSE(read.customerName.has_value());
    EXPECT_EQ(read.soldByName, QStringLiteral("سارة"));
    EXPECT_TRUE(read.createdAt.has_value());
}

TEST_F(FirestoreJsInteropTest, CppListenerSeesAJsCommit)
{
    QList<QuerySnapshot> seen;
    auto subscription = m_db->listenQuery(
        QuerySpec{Path::parse(at("products")), {}, {}, {}},
        [&](const QuerySnapshot &s) { seen.append(s); },
        [](const DbError &e) { ADD_FAILURE() << e.what(); });
    // The listener's first report is the empty collection, which shows the listen is live before
    // JS writes.
    ASSERT_TRUE(processEventsUntil([&] { return !seen.isEmpty(); }, 60));
    EXPECT_EQ(seen[0].size(), 0);

    jsRequest("set", "products/fromJs", {{"qty", jsNumber(2)}, {"label", jsString("js")}});
    // The last snapshot is checked, since earlier ones may still have been empty.
    ASSERT_TRUE(processEventsUntil([&] { return seen.last().size() == 1; }, 60));
    const DocumentSnapshot &doc = seen.last().documents[0];
    EXPECT_EQ(doc.id(), "fromJs");
    // jsNumber(2) is whole, so C++ must read it as an integer.
    EXPECT_TRUE(doc.data.value("qty").isInteger());
    EXPECT_EQ(doc.data.value("label"), Value("js"));
}

TEST_F(FirestoreJsInteropTest, JsListenerSeesACppCommit)
{
    // Builds a predicate for a snapshot event from the "products" listener carrying exactly count
    // documents.
    const auto snapshotWith = [](qsizetype count) {
        return [count](const QJsonObject &event) {
            return event.value("event").toString() == "snapshot"
                && event.value("listener").toString() == "products"
                && event.value("docs").toArray().size() == count;
        };
    };
    const QJsonObject listen =
        m_peer->request({{"op", "listen"}, {"listener", "products"}, {"collection", at("products")}});
    ASSERT_TRUE(listen.value("ok").toBool()) << listen.value("error").toString().toStdString();
    // The empty first snapshot shows the JS listener is live before C++ writes.
    ASSERT_TRUE(m_peer->waitForEvent(snapshotWith(0)));

    set("products/fromCpp", {{"qty", Value(qint64(2))}, {"price", Value(2.5)}});
    ASSERT_TRUE(m_peer->waitForEvent(snapshotWith(1)));
    QJsonObject last;
    // events() keeps everything received. The last one-document snapshot is the one checked.
    for (const QJsonObject &event : m_peer->events()) {
        if (snapshotWith(1)(event))
            last = event;
    }
    const QJsonObject doc = last.value("docs").toArray().at(0).toObject();
    EXPECT_EQ(doc.value("id").toString(), "fromCpp");
    EXPECT_EQ(doc.value("data").toObject(),
              QJsonObject({{"qty", number(2, true)}, {"price", number(2.5, false)}}));
    // No event from the peer may be an error.
    for (const QJsonObject &event : m_peer->events())
        EXPECT_NE(event.value("event").toString(), "error") << event.value("error").toString().toStdString();
}

} // namespace
} // namespace zelvanor::docdb
