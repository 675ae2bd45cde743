// The access rules of deploy/firebase/firestore.rules on the emulator: the shop documents, the
// profiles, the shop's employees, the user-name index, the stored passwords and the published
// version, each operation tried by every kind of caller on a world seeded for that one cell.
#include "tests/hosted/rules_matrix.h"

namespace zelvanor::docdb::rules {
namespace {

using enum Actor;

using FirestoreRulesTest = RulesMatrixTest;

// Every caller that has a stored profile. NoProfile and SignedOut are absent.
const std::set<Actor> kWithProfile = {Admin, ManagerA, EmployeeA, ManagerB, Inactive, Former};
// The same callers as above plus NoProfile, leaving out only SignedOut.
const std::set<Actor> kSignedIn = {Admin,     ManagerA, EmployeeA, ManagerB,
                                   NoProfile, Inactive, Former};

// A new employee's profile as the account service writes it.
Map newEmployee(const QString &storeId)
{
    // A manager's create is accepted only with exactly these values. The Profiles cases change one
    // field at a time, such as role, active, createdBy, createdAt or an added welcomedAt, and each
    // such change leaves only the administrator able to create.
    return {{"username", Value("e")},
            {"role", Value("employee")},
            {"storeId", Value(storeId)},
            {"fullName", Value("e")},
            {"phone", Value("0771")},
            {"active", Value(true)},
            {"createdAt", Value::serverTimestamp()},
            {"createdBy", Value(storeId)}};
}

QString selfPath(const QString &self)
{
    // An empty self, as for a caller with no id, becomes users/nobody. The operation therefore
    // still targets a document path instead of the bare collection path users/.
    return QStringLiteral("users/") + (self.isEmpty() ? QStringLiteral("nobody") : self);
}

TEST_F(FirestoreRulesTest, ShopDocuments)
{
    // A's own shop is readable by its members and the administrator. Among the shop-level writes,
    // members of A may only set the WhatsApp field, and only A's manager may do so.
    expectMatrix({
        {"read own shop",
         [](const World &w, auto) { return getOf(w.a); },
         {Admin, ManagerA, EmployeeA}},
        // Sign-in reads the shop its profile names to tell him it is gone.
        {"read the deleted shop", [](const World &w, auto) { return getOf(w.d); }, {Admin, Former}},
        {"list all shops", [](const World &, auto) { return listOf("stores"); }, {Admin}},
        {"set the shop's WhatsApp",
         [](const World &w, auto) {
             // WhatsApp given as text is accepted for the administrator and A's manager, but not
             // for A's employee.
             return updateOf(w.a, {{"whatsapp", Value("0790")}});
         },
         {Admin, ManagerA}},
        {"set a WhatsApp that is not text",
         [](const World &w, auto) {
             // The number 790 in place of the text is refused to every caller.
             return updateOf(w.a, {{"whatsapp", Value(790)}});
         },
         {}},
        {"rename the shop",
         [](const World &w, auto) {
             // Only the administrator may change the shop's name, even though A's manager may edit
             // the WhatsApp field of the same document.
             return updateOf(w.a, {{"storeName", Value("X")}});
         },
         {Admin}},
        {"create a shop",
         [](const World &w, auto) {
             // A new shop under a fresh id may be created only by the administrator.
             return setOf("stores/" + w.newId, {{"storeName", Value("N")}});
         },
         {Admin}},
        {"delete a shop", [](const World &w, auto) { return deleteOf(w.a); }, {Admin}},
    });
}

TEST_F(FirestoreRulesTest, Profiles)
{
    // Reading one's own profile is expected for every signed-in caller, NoProfile included, whose
    // path has no stored document. Reading the manager's profile is closed to the employee, while
    // reading the employee's profile is open to the employee.
    expectMatrix({
        {"read own profile",
         [](const World &, const QString &self) { return getOf(selfPath(self)); }, kSignedIn},
        {"read an employee's profile",
         [](const World &w, auto) { return getOf(w.user(EmployeeA)); },
         {Admin, ManagerA, EmployeeA}},
        {"read the manager's profile",
         [](const World &w, auto) { return getOf(w.user(ManagerA)); },
         {Admin, ManagerA}},
        {"list the profiles", [](const World &, auto) { return listOf("users"); }, {Admin}},
        {"create an employee of A",
         [](const World &w, auto) { return setOf("users/" + w.newId, newEmployee(w.aId)); },
         {Admin, ManagerA}},
        {"create an employee of B",
         [](const World &w, auto) { return setOf("users/" + w.newId, newEmployee(w.bId)); },
         {Admin, ManagerB}},
        {"create a manager of A",
         [](const World &w, auto) {
             // A manager may create employees of the manager's own shop only. Creating another
             // manager is left to the administrator.
             return setOf("users/" + w.newId, with(newEmployee(w.aId), "role", Value("manager")));
         },
         {Admin}},
        {"create an inactive employee",
         [](const World &w, auto) {
             // A manager creating an inactive profile is refused. Only the administrator may do
             // so.
             return setOf("users/" + w.newId, with(newEmployee(w.aId), "active", Value(false)));
         },
         {Admin}},
        {"create an employee said made by another",
         [](const World &w, auto) {
             // A createdBy that differs from the storeId drops the manager from the allowed set.
             return setOf("users/" + w.newId, with(newEmployee(w.aId), "createdBy", Value("x")));
         },
         {Admin}},
        {"create an employee made long ago",
         [](const World &w, auto) {
             // An old createdAt in place of the server time drops the manager.
             return setOf("users/" + w.newId,
                          with(newEmployee(w.aId), "createdAt", Value(Timestamp{1, 0})));
         },
         {Admin}},
        {"create an employee already welcomed",
         [](const World &w, auto) {
             // A profile that arrives already carrying welcomedAt drops the manager.
             return setOf("users/" + w.newId,
                          with(newEmployee(w.aId), "welcomedAt", Value::serverTimestamp()));
         },
         {Admin}},
        {"create an employee under a shop's id",
         [](const World &w, auto) { return setOf("users/" + w.bId, newEmployee(w.aId)); },
         {Admin}},
        {"create own profile as administrator",
         [](const World &, const QString &self) {
             // newEmployee({}) leaves storeId and createdBy empty. Only the administrator succeeds
             // with the admin role at their own path.
             return setOf(selfPath(self), with(newEmployee({}), "role", Value("admin")));
         },
         {Admin}},
        {"record own welcome",
         [](const World &, const QString &self) {
             // A welcome stamped with the server time is open to every caller with a profile. Only
             // that single field is changed.
             return updateOf(selfPath(self), {{"welcomedAt", Value::serverTimestamp()}});
         },
         kWithProfile},
        {"record a welcome long ago",
         [](const World &, const QString &self) {
             // A welcome dated with an old timestamp is accepted only for the administrator.
             return updateOf(selfPath(self), {{"welcomedAt", Value(Timestamp{1, 0})}});
         },
         {Admin}},
        {"make oneself administrator",
         [](const World &, const QString &self) {
             // Only the administrator may change its own role.
             return updateOf(selfPath(self), {{"role", Value("admin")}});
         },
         {Admin}},
        {"make oneself active",
         [](const World &, const QString &self) {
             // Setting active to true on oneself is accepted only for the administrator, so
             // Inactive cannot reactivate itself.
             return updateOf(selfPath(self), {{"active", Value(true)}});
         },
         {Admin}},
        {"move oneself to shop B",
         [](const World &w, const QString &self) {
             // Moving one's own profile to shop B is accepted only for the administrator.
             return updateOf(selfPath(self), {{"storeId", Value(w.bId)}});
         },
         {Admin}},
        {"promote the employee",
         [](const World &w, auto) {
             // Even A's manager may not change the employee's role.
             return updateOf(w.user(EmployeeA), {{"role", Value("manager")}});
         },
         {Admin}},
        {"remove an employee of A",
         [](const World &w, auto) { return deleteOf(w.employee2); },
         {Admin, ManagerA}},
        {"remove the manager of A",
         [](const World &w, auto) { return deleteOf(w.user(ManagerA)); },
         {Admin}},
    });
}

TEST_F(FirestoreRulesTest, ShopEmployees)
{
    // Path of EmployeeA's entry under shop A's employees, keyed by that caller's uid.
    const auto employeeA = [](const World &w) { return w.a + "/employees/" + w.uid.at(EmployeeA); };
    expectMatrix({
        {"list A's employees",
         [](const World &w, auto) { return listOf(w.a + "/employees"); },
         {Admin, ManagerA}},
        {"add A's new employee",
         [](const World &w, auto) {
             // employee2 holds a users/ profile path, which the Profiles test deletes. mid(6)
             // drops that six-character prefix to reuse the bare id under A's employees.
             return setOf(w.a + "/employees/" + w.employee2.mid(6), newEmployee(w.aId));
         },
         {Admin, ManagerA}},
        {"add B's manager as A's employee",
         [](const World &w, auto) {
             // Adding shop B's manager to A's employees is accepted only for the administrator.
             return setOf(w.a + "/employees/" + w.uid.at(ManagerB), newEmployee(w.aId));
         },
         {Admin}},
        {"promote an employee",
         [=](const World &w, auto) {
             // Even A's manager may not change the role stored on an employee entry.
             return updateOf(employeeA(w), {{"role", Value("manager")}});
         },
         {Admin}},
        {"remove an employee",
         [=](const World &w, auto) { return deleteOf(employeeA(w)); },
         {Admin, ManagerA}},
    });
}

TEST_F(FirestoreRulesTest, UserNameIndex)
{
    // Builds a whole phones array for the set cases, which replace the entry rather than merging
    // into it.
    const auto phones = [](std::initializer_list<Value> list) {
        return Map{{"phones", Value(Array(list))}};
    };
    // These callers may grow the index. The administrator alone may reorder it, remove a phone or
    // delete an entry.
    const std::set<Actor> kManagers = {Admin, ManagerA, ManagerB};
    // Single entries are readable by every caller including SignedOut, but listing the collection
    // is refused to all.
    expectMatrix({
        {"read an entry",
         [](const World &w, auto) { return getOf(w.index); },
         {Admin, ManagerA, EmployeeA, ManagerB, NoProfile, Inactive, Former, SignedOut}},
        {"list the entries", [](const World &, auto) { return listOf("usernameIndex"); }, {}},
        {"append a phone",
         [](const World &w, auto) {
             // arrayUnion merged into the seeded entry appends one digit-only phone.
             return mergeOf(w.index, {{"phones", Value::arrayUnion({Value("07711111111")})}});
         },
         kManagers},
        {"append a phone already there",
         [](const World &w, auto) {
             // kPhone2 is already in the entry, so arrayUnion leaves the array as it was. Managers
             // are still expected to pass.
             return mergeOf(w.index, {{"phones", Value::arrayUnion({Value(kPhone2)})}});
         },
         kManagers},
        {"start an entry",
         [](const World &w, auto) {
             // The same merge against a fresh id creates the entry with a single phone.
             return mergeOf("usernameIndex/" + w.newId,
                            {{"phones", Value::arrayUnion({Value("07711111111")})}});
         },
         kManagers},
        {"start an entry with two phones",
         [=](const World &w, auto) {
             // A whole new entry written with two phones at once is refused to all.
             return setOf("usernameIndex/" + w.newId, phones({Value("0771"), Value("0772")}));
         },
         {}},
        {"reorder an entry",
         [=](const World &w, auto) {
             // The stored two phones written in the opposite order are accepted only for the
             // administrator.
             return setOf(w.index, phones({Value(kPhone2), Value(kPhone1)}));
         },
         {Admin}},
        {"put a decoy first",
         [=](const World &w, auto) {
             // Adding a phone ahead of the stored ones is refused, even though the existing ones
             // follow unchanged.
             return setOf(w.index, phones({Value("0799"), Value(kPhone1), Value(kPhone2)}));
         },
         {}},
        {"append two phones",
         [=](const World &w, auto) {
             // Two phones appended after the stored pair in one write are refused.
             return setOf(w.index,
                          phones({Value(kPhone1), Value(kPhone2), Value("0771"), Value("0772")}));
         },
         {}},
        {"append a number that is not text",
         [=](const World &w, auto) {
             // The number 7711 in the array is refused, since phones are expected to be text.
             return setOf(w.index, phones({Value(kPhone1), Value(kPhone2), Value(7711)}));
         },
         {}},
        {"append a phone that is not digits",
         [](const World &w, auto) {
             // A phone with a plus sign and a space is refused, even through the arrayUnion merge
             // that is otherwise accepted.
             return mergeOf(w.index, {{"phones", Value::arrayUnion({Value("+964 771")})}});
         },
         {}},
        {"add another key",
         [](const World &w, auto) {
             // Merging any key other than phones is refused.
             return mergeOf(w.index, {{"owner", Value("me")}});
         },
         {}},
        {"take a phone out",
         [](const World &w, auto) {
             // arrayRemove of kPhone1 is accepted only for the administrator.
             return updateOf(w.index, {{"phones", Value::arrayRemove({Value(kPhone1)})}});
         },
         {Admin}},
        {"delete an entry", [](const World &w, auto) { return deleteOf(w.index); }, {Admin}},
    });
}

TEST_F(FirestoreRulesTest, StoredPasswordsAndThePublishedVersion)
{
    // The adminSecrets documents are open only to the administrator, for both reading and writing.
    // The version document is readable by every signed-in caller.
    expectMatrix({
        {"read a stored password",
         [](const World &w, auto) { return getOf("adminSecrets/" + w.aId); },
         {Admin}},
        {"write a stored password",
         [](const World &w, auto) {
             return setOf("adminSecrets/" + w.aId, {{"password", Value("secret-2")}});
         },
         {Admin}},
        {"read the published version",
         [](const World &, auto) { return getOf("app_config/version"); }, kSignedIn},
        {"publish a version",
         [](const World &, auto) {
             // Publishing sets the version fields with a server timestamp, and only the
             // administrator may do so.
             return setOf("app_config/version", {{"latestVersion", Value("2.0.0")},
                                                 {"downloadUrl", Value("")},
                                                 {"publishedAt", Value::serverTimestamp()}});
         },
         {Admin}},
        {"write another configuration",
         [](const World &, auto) {
             // Only the version document is writable in app_config. Any other document there is
             // refused to all.
             return setOf("app_config/other", {{"x", Value(1)}});
         },
         {}},
    });
}

} // namespace
} // namespace zelvanor::docdb::rules
