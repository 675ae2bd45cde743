/*
 * Tests how AppUser reads and writes a "users" document, and the AppRole text conversions. userDoc
 * wraps a map as a snapshot at users/u1, so the id comes from the path. minimal supplies the two
 * required keys, username and role, and errorOf turns a failed read into its RecordReadError
 * message, or into "no error" when the read succeeds.
 */
#include "app/models/app_user.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

docdb::DocumentSnapshot userDoc(const docdb::Map &data, bool exists = true)
{
    return {docdb::Path::parse(QStringLiteral("users/u1")), exists, data, {}};
}

docdb::Map minimal(docdb::Map extra = {})
{
    docdb::Map data{{"username", "ali"}, {"role", "manager"}};
    // Keys in extra replace those in minimal, so one case can override username or role.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        data.insert(it.key(), it.value());
    return data;
}

std::string errorOf(const docdb::Map &data)
{
    try {
        // Only RecordReadError is caught; any other exception escapes and fails the test.
        AppUser::fromDoc(userDoc(data));
    } catch (const fields::RecordReadError &error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(AppRole, NamesAndParsesTheThreeRoles)
{
    for (AppRole role : {AppRole::admin, AppRole::manager, AppRole::employee})
        EXPECT_EQ(appRoleFromString(appRoleName(role)), role);
    EXPECT_EQ(appRoleName(AppRole::admin), "admin");
    EXPECT_EQ(appRoleName(AppRole::manager), "manager");
    EXPECT_EQ(appRoleName(AppRole::employee), "employee");
}

TEST(AppRole, AnyOtherTextIsAnUnknownRole)
{
    // Parsing is exact in case and whitespace. An empty string and a missing value are separate
    // cases, and a missing value is reported as "null".
    const QList<QPair<std::optional<QString>, std::string>> cases = {
        {QStringLiteral("x"), "Unknown role: x"},
        {QStringLiteral("Admin"), "Unknown role: Admin"},
        {QStringLiteral(" manager"), "Unknown role:  manager"},
        {QString(), "Unknown role: "},
        {std::nullopt, "Unknown role: null"},
    };
    for (const auto &[text, message] : cases) {
        try {
            appRoleFromString(text);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted " << message;
        } catch (const UnknownRoleError &error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(AppUser, ReadsEveryKey)
{
    const QDateTime created(QDate(2026, 8, 10), QTime(9, 30));
    const QDateTime welcomed(QDate(2026, 8, 11), QTime(10, 0));
    const AppUser user = AppUser::fromDoc(userDoc({
        {"username", "Ali"},
        {"role", "employee"},
        {"storeId", "s9"},
        {"fullName", "علي حسن"},
        {"phone", "0770 123"},
        {"active", false},
        {"createdAt", docdb::Timestamp::fromDateTime(created)},
        {"welcomedAt", docdb::Timestamp::fromDateTime(welcomed)},
        {"createdBy", "s9"},
    }));
    // The id is the last segment of the snapshot's path, not a key of the data.
    EXPECT_EQ(user.id, "u1");
    EXPECT_EQ(user.username, "Ali");
    EXPECT_EQ(user.role, AppRole::employee);
    EXPECT_EQ(user.storeId, "s9");
    EXPECT_EQ(user.fullName, "علي حسن");
    EXPECT_EQ(user.phone, "0770 123");
    EXPECT_FALSE(user.active);
    EXPECT_EQ(user.createdAt, created);
    EXPECT_EQ(user.welcomedAt, welcomed);
}

TEST(AppUser, OptionalKeysAbsentOrNullTakeTheirDefaults)
{
    // Explicit nulls must read exactly like absent keys.
    const docdb::Map nulls = minimal({{"storeId", {}},
                                      {"fullName", {}},
                                      {"phone", {}},
                                      {"active", {}},
                                      {"createdAt", {}},
                                      {"welcomedAt", {}}});
    for (const docdb::Map &data : {minimal(), nulls}) {
        const AppUser user = AppUser::fromDoc(userDoc(data));
        EXPECT_EQ(user.username, "ali");
        EXPECT_EQ(user.role, AppRole::manager);
        EXPECT_EQ(user.storeId, std::nullopt);
        EXPECT_EQ(user.fullName, "");
        EXPECT_EQ(user.phone, "");
        // active defaults to true when the key is absent or null.
        EXPECT_TRUE(user.active);
        EXPECT_EQ(user.createdAt, std::nullopt);
        EXPECT_EQ(user.welcomedAt, std::nullopt);
    }
}

TEST(AppUser, RequiredKeysAndRoleTextsFailTheRead)
{
    // A required key set to null counts as missing. A role text that cannot be parsed surfaces
    // through RecordReadError with the UnknownRoleError message.
    const QList<QPair<docdb::Map, std::string>> cases = {
        {{{"role", "admin"}}, "the required field \"username\" is missing"},
        {{{"username", {}}, {"role", "admin"}}, "the required field \"username\" is missing"},
        {{{"username", "a"}}, "the required field \"role\" is missing"},
        {{{"username", "a"}, {"role", {}}}, "the required field \"role\" is missing"},
        {{{"username", "a"}, {"role", "owner"}}, "Unknown role: owner"},
        {{{"username", "a"}, {"role", "ADMIN"}}, "Unknown role: ADMIN"},
    };
    for (const auto &[data, message] : cases)
        EXPECT_EQ(errorOf(data), message);
}

TEST(AppUser, AValueOfAnotherKindFailsTheRead)
{
    // Each case replaces a single key with a value of the wrong kind. For example, the integer 1
    // is not accepted as a boolean, and a timestamp cannot be given as a string or an integer.
    const QList<QPair<QString, docdb::Value>> cases = {
        {"username", 5},          {"role", 1},
        {"storeId", 12},          {"fullName", true},
        {"phone", 7700},          {"active", "yes"},
        {"active", 1},            {"createdAt", "2026-08-10"},
        {"welcomedAt", qint64(3)},
    };
    for (const auto &[key, wrong] : cases)
        EXPECT_NE(errorOf(minimal({{key, wrong}})), "no error") << key.toStdString();
}

TEST(AppUser, AMissingDocumentCannotBeRead)
{
    // A snapshot marked as not existing fails even though its data is valid.
    EXPECT_THROW(AppUser::fromDoc(userDoc(minimal(), false)), fields::RecordReadError);
}

TEST(AppUser, ToDocWritesEveryKeyButTheWelcomeWithNullsAndTheServerTime)
{
    AppUser admin;
    admin.id = "u1";
    admin.username = "boss";
    admin.role = AppRole::admin;
    admin.welcomedAt = QDateTime::currentDateTime();
    admin.createdAt = QDateTime::currentDateTime();
    // welcomedAt is left out of the written keys. createdAt is written as a server timestamp
    // whatever the local value, and createdBy comes from the argument.
    const docdb::Map doc = admin.toDoc("creator");
    EXPECT_EQ(doc.keys(), QStringList({"active", "createdAt", "createdBy", "fullName", "phone",
                                       "role", "storeId", "username"}));
    EXPECT_EQ(doc["username"], docdb::Value("boss"));
    EXPECT_EQ(doc["role"], docdb::Value("admin"));
    // An unset storeId is written as an explicit null.
    EXPECT_TRUE(doc["storeId"].isNull());
    EXPECT_EQ(doc["fullName"], docdb::Value(""));
    EXPECT_EQ(doc["phone"], docdb::Value(""));
    EXPECT_EQ(doc["active"], docdb::Value(true));
    EXPECT_EQ(doc["createdAt"].kind(), docdb::Value::Kind::ServerTimestamp);
    EXPECT_EQ(doc["createdBy"], docdb::Value("creator"));

    // A copy differing in role, shop and active, to check that those three values are written as
    // given.
    AppUser employee = admin;
    employee.role = AppRole::employee;
    employee.storeId = "s1";
    employee.active = false;
    const docdb::Map employeeDoc = employee.toDoc("s1");
    EXPECT_EQ(employeeDoc["role"], docdb::Value("employee"));
    EXPECT_EQ(employeeDoc["storeId"], docdb::Value("s1"));
    EXPECT_EQ(employeeDoc["active"], docdb::Value(false));
}
