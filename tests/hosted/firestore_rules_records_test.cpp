// The access rules of deploy/firebase/firestore.rules on the emulator: a shop's records and its
// message thread, each operation tried by every kind of caller on a world seeded for that cell.
#include "tests/hosted/rules_matrix.h"

namespace zelvanor::docdb::rules {
namespace {

using enum Actor;

using FirestoreRecordRulesTest = RulesMatrixTest;

// Callers expected to read shop A's records, which are the administrator and A's two members. Shop
// B's manager and the other kinds of caller are left out, so each of them is expected to be
// refused.
const std::set<Actor> kReadersOfA = {Admin, ManagerA, EmployeeA};
// Callers expected to write A's records. The administrator can read them but is missing here, so
// adding a product, recording a sale or logging a stock change is expected to fail for the
// administrator.
const std::set<Actor> kMembersOfA = {ManagerA, EmployeeA};

// Price and cost are doubles, while quantity and reorderLevel are integers. The add cases below
// each swap one of these fields, so a refusal traces back to that single field.
Map product()
{
    return stamped({{"name", Value("sugar")},
                    {"category", Value("c")},
                    {"price", Value(1.5)},
                    {"cost", Value(1.0)},
                    {"quantity", Value(4)},
                    {"reorderLevel", Value(3)}});
}

// One line item of 2 at 2.5 makes the total 5.0. The paidAmount of 2.0 leaves 3.0 unpaid, so a
// partly paid sale is what members are expected to record.
Map invoice()
{
    return stamped({{"items", Value(Array{Value(Map{{"productId", Value("p1")},
                                                    {"name", Value("tea")},
                                                    {"price", Value(2.5)},
                                                    {"cost", Value(1.0)},
                                                    {"qty", Value(2)}})})},
                    {"total", Value(5.0)},
                    {"paidAmount", Value(2.0)},
                    {"paymentMethod", Value("zainCash")},
                    {"customerName", Value("c")},
                    {"customerPhone", Value("0790")},
                    {"soldByName", Value("s")}});
}

// Debt is a double and ordersCount is an integer, the same number kinds that "raise a customer's
// debt" later increments.
Map customer()
{
    return stamped({{"name", Value("c")},
                    {"phone", Value("0791")},
                    {"debt", Value(3.0)},
                    {"ordersCount", Value(1)}});
}

// The sending side is the one already marked as having read the message. From the administrator it
// is readByAdmin true and readByStore false, and from the shop it is the reverse. The "already
// read by the administrator" case breaks this pairing and is expected to be refused by everyone.
Map message(bool fromAdmin)
{
    return stamped({{"text", Value("hello")},
                    {"fromAdmin", Value(fromAdmin)},
                    {"senderName", Value("s")},
                    {"readByAdmin", Value(fromAdmin)},
                    {"readByStore", Value(!fromAdmin)}});
}

TEST_F(FirestoreRecordRulesTest, Products)
{
    // p1 is a product seeded in shop A for each world. The read, update and delete cases all build
    // their paths from it.
    const auto p1 = [](const World &w) { return w.a + "/products/p1"; };
    // Each row holds a description, a builder that turns the seeded world (and the caller's own
    // id, ignored here) into one operation, and the callers expected to succeed. An empty set
    // means every caller, the administrator included, is expected to be refused.
    expectMatrix({
        {"read a product of A", [=](const World &w, auto) { return getOf(p1(w)); }, kReadersOfA},
        {"read a product of B",
         [](const World &w, auto) { return getOf(w.b + "/products/p1"); },
         {Admin, ManagerB}},
        {"read a product of the deleted shop",
         [](const World &w, auto) { return getOf(w.d + "/products/p1"); },
         {Admin}},
        {"add a product",
         [](const World &w, auto) { return setOf(w.a + "/products/" + w.newId, product()); },
         kMembersOfA},
        {"add a product priced in text",
         [](const World &w, auto) {
             // Price is the text "1.5" rather than a number. No caller succeeds, so the type check
             // holds regardless of role.
             return setOf(w.a + "/products/" + w.newId, with(product(), "price", Value("1.5")));
         },
         {}},
        {"add a product with a fractional quantity",
         [](const World &w, auto) {
             // A quantity of 2.5 is a double, and stock is expected to be a whole number. The
             // write is refused to everyone.
             return setOf(w.a + "/products/" + w.newId, with(product(), "quantity", Value(2.5)));
         },
         {}},
        {"add a product with another key",
         [](const World &w, auto) {
             // A body with one key beyond the six product fields is refused to all. The accepted
             // key set is closed.
             return setOf(w.a + "/products/" + w.newId, with(product(), "owner", Value("me")));
         },
         {}},
        {"sell from the stock",
         [=](const World &w, auto) {
             // The stock drops through a server-applied increment of -2 rather than a written
             // value. Only A's members are expected to pass, and the administrator is not.
             return updateOf(p1(w), {{"quantity", Value::increment(qint64(-2))}});
         },
         kMembersOfA},
        {"edit a product",
         [=](const World &w, auto) {
             // All six fields change together with whole-number values. Members may fully edit a
             // product, but only the administrator and A's manager may delete it.
             return updateOf(p1(w), {{"name", Value("green tea")},
                                     {"category", Value("d")},
                                     {"price", Value(3.0)},
                                     {"cost", Value(2.0)},
                                     {"quantity", Value(7)},
                                     {"reorderLevel", Value(2)}});
         },
         kMembersOfA},
        {"set a stock that is not a whole number",
         [=](const World &w, auto) {
             // This is the same update path as the sale above, but the value 2.5 is not whole, so
             // every caller is refused.
             return updateOf(p1(w), {{"quantity", Value(2.5)}});
         },
         {}},
        {"backdate a product",
         [=](const World &w, auto) {
             // createdAt is replaced with an old fixed timestamp. Every caller is refused, so a
             // product's creation time cannot be rewritten.
             return updateOf(p1(w), {{"createdAt", Value(Timestamp{1, 0})}});
         },
         {}},
        {"sell from the deleted shop's stock",
         [](const World &w, auto) {
             // Even a decrement of 1 on the deleted shop's stock is refused to every caller, the
             // administrator included, although the administrator can still read it.
             return updateOf(w.d + "/products/p1", {{"quantity", Value::increment(qint64(-1))}});
         },
         {}},
        {"delete a product",
         [=](const World &w, auto) { return deleteOf(p1(w)); },
         {Admin, ManagerA}},
    });
}

TEST_F(FirestoreRecordRulesTest, SalesCustomersAndPayments)
{
    // Sales are write-once. Members record them, nobody changes them, and only the administrator
    // deletes them. Customers and payments below follow the same split, except that a customer's
    // counters may grow.
    expectMatrix({
        {"read a sale", [](const World &w, auto) { return getOf(w.a + "/invoices/i1"); },
         kReadersOfA},
        {"record a sale",
         [](const World &w, auto) { return setOf(w.a + "/invoices/" + w.newId, invoice()); },
         kMembersOfA},
        {"record a sale with a text total",
         [](const World &w, auto) {
             // The text "5" stands in for the number total, and every caller is refused.
             return setOf(w.a + "/invoices/" + w.newId, with(invoice(), "total", Value("5")));
         },
         {}},
        {"record a backdated sale",
         [](const World &w, auto) {
             // A new sale carrying an old createdAt is refused to all, even though the same body
             // with its own timestamp is accepted.
             return setOf(w.a + "/invoices/" + w.newId,
                          with(invoice(), "createdAt", Value(Timestamp{1, 0})));
         },
         {}},
        {"change a sale",
         [](const World &w, auto) {
             // Changing any field of an existing sale is refused, the administrator included.
             return updateOf(w.a + "/invoices/i1", {{"total", Value(1.0)}});
         },
         {}},
        {"delete a sale",
         [](const World &w, auto) { return deleteOf(w.a + "/invoices/i1"); },
         {Admin}},
        {"create a customer",
         [](const World &w, auto) { return setOf(w.a + "/customers/" + w.newId, customer()); },
         kMembersOfA},
        {"raise a customer's debt",
         [](const World &w, auto) {
             // The debt grows by a double of 30.0 and ordersCount by the integer 1, both as server
             // increments. Members may do this, while renaming the customer or writing the debt
             // directly as text is refused.
             return updateOf(w.a + "/customers/c1", {{"debt", Value::increment(30.0)},
                                                     {"ordersCount", Value::increment(qint64(1))}});
         },
         kMembersOfA},
        {"rename a customer",
         [](const World &w, auto) {
             // The name of a stored customer is fixed after creation for every caller.
             return updateOf(w.a + "/customers/c1", {{"name", Value("x")}});
         },
         {}},
        {"set a debt that is not a number",
         [](const World &w, auto) {
             // Writing the debt as the text "0" is refused to all. Unlike the increment above,
             // this replaces the value with a string.
             return updateOf(w.a + "/customers/c1", {{"debt", Value("0")}});
         },
         {}},
        {"delete a customer",
         [](const World &w, auto) { return deleteOf(w.a + "/customers/c1"); },
         {Admin}},
        {"record a payment",
         [](const World &w, auto) {
             // A payment names customer c1 and an amount of 20.0. Members may record it, only the
             // administrator may delete it, and nobody may change it.
             return setOf(w.a + "/payments/" + w.newId, stamped({{"customerId", Value("c1")},
                                                                 {"customerName", Value("c")},
                                                                 {"amount", Value(20.0)}}));
         },
         kMembersOfA},
        {"record a payment of a text amount",
         [](const World &w, auto) {
             // Writing the amount as the text "20" is refused to every caller.
             return setOf(w.a + "/payments/" + w.newId, stamped({{"customerId", Value("c1")},
                                                                 {"customerName", Value("c")},
                                                                 {"amount", Value("20")}}));
         },
         {}},
        {"change a payment",
         [](const World &w, auto) {
             // A stored payment is immutable, the administrator included.
             return updateOf(w.a + "/payments/pay1", {{"amount", Value(1.0)}});
         },
         {}},
        {"delete a payment",
         [](const World &w, auto) { return deleteOf(w.a + "/payments/pay1"); },
         {Admin}},
    });
}

TEST_F(FirestoreRecordRulesTest, ExpensesStockLogAndBackups)
{
    // This body is shared by the stock-log cases. quantityDelta is the integer 5 and note is a
    // null value. The fractional case swaps only quantityDelta.
    const Map entry = stamped({{"productId", Value("p1")},
                               {"productName", Value("tea")},
                               {"type", Value("restocked")},
                               {"quantityDelta", Value(5)},
                               {"note", Value()}});
    // Deleting an expense is the one row here where A's manager succeeds and the administrator
    // does not. The same deletion in the deleted shop is refused to all.
    expectMatrix({
        {"add an expense",
         [](const World &w, auto) {
             // An expense of 9.0 with a null note is expected to be accepted for A's members.
             return setOf(
                 w.a + "/expenses/" + w.newId,
                 stamped({{"amount", Value(9.0)}, {"category", Value("rent")}, {"note", Value()}}));
         },
         kMembersOfA},
        {"add an expense of a text amount",
         [](const World &w, auto) {
             // The text "9" in place of the amount is refused to all.
             return setOf(
                 w.a + "/expenses/" + w.newId,
                 stamped({{"amount", Value("9")}, {"category", Value("rent")}, {"note", Value()}}));
         },
         {}},
        {"change an expense",
         [](const World &w, auto) {
             // Stored expenses cannot be changed by anyone.
             return updateOf(w.a + "/expenses/e1", {{"amount", Value(1.0)}});
         },
         {}},
        {"delete an expense",
         [](const World &w, auto) { return deleteOf(w.a + "/expenses/e1"); },
         {ManagerA}},
        {"delete an expense of the deleted shop",
         [](const World &w, auto) { return deleteOf(w.d + "/expenses/e1"); },
         {}},
        {"log a stock change",
         [=](const World &w, auto) { return setOf(w.a + "/inventoryLog/" + w.newId, entry); },
         kMembersOfA},
        {"log a fractional stock change",
         [=](const World &w, auto) {
             // Value(5.0) is a double even though its value is whole. The refusal shows that the
             // number type is checked, not just whether the value has a fraction.
             return setOf(w.a + "/inventoryLog/" + w.newId,
                          with(entry, "quantityDelta", Value(5.0)));
         },
         {}},
        {"change the stock log",
         [](const World &w, auto) {
             // Log entries are append-only for members. Changing one is refused, and only the
             // administrator deletes one.
             return updateOf(w.a + "/inventoryLog/l1", {{"quantityDelta", Value(1)}});
         },
         {}},
        {"delete from the stock log",
         [](const World &w, auto) { return deleteOf(w.a + "/inventoryLog/l1"); },
         {Admin}},
        {"read the deleted shop's stock log",
         [](const World &w, auto) { return listOf(w.d + "/inventoryLog"); },
         {Admin}},
        {"record a backup",
         [](const World &w, auto) {
             // A backup records three integer counts. Members add it, nobody changes it, and only
             // the administrator deletes it.
             return setOf(w.a + "/backups/" + w.newId, stamped({{"productsCount", Value(1)},
                                                                {"customersCount", Value(0)},
                                                                {"invoicesCount", Value(2)}}));
         },
         kMembersOfA},
        {"change a backup",
         [](const World &w, auto) {
             // Any change to a stored backup count is refused.
             return updateOf(w.a + "/backups/b1", {{"invoicesCount", Value(9)}});
         },
         {}},
        {"delete a backup",
         [](const World &w, auto) { return deleteOf(w.a + "/backups/b1"); },
         {Admin}},
    });
}

TEST_F(FirestoreRecordRulesTest, Messages)
{
    // Builds the message collection path under a shop, used for both shop A and the deleted shop.
    const auto thread = [](const QString &shop) { return shop + "/messages"; };
    // fromAdmin must match the writer. The administrator may only write true, and A's members may
    // only write false. The deleted shop's thread stays readable only to the administrator and is
    // closed to the shop's writes.
    expectMatrix({
        {"read the thread", [=](const World &w, auto) { return listOf(thread(w.a)); }, kReadersOfA},
        {"read the deleted shop's thread",
         [=](const World &w, auto) { return listOf(thread(w.d)); },
         {Admin}},
        {"write as the administrator",
         [=](const World &w, auto) { return setOf(thread(w.a) + "/" + w.newId, message(true)); },
         {Admin}},
        {"write as the shop",
         [=](const World &w, auto) { return setOf(thread(w.a) + "/" + w.newId, message(false)); },
         kMembersOfA},
        {"write as the shop, already read by the administrator",
         [=](const World &w, auto) {
             // A shop message claiming the administrator has already read it is refused to all.
             return setOf(thread(w.a) + "/" + w.newId,
                          with(message(false), "readByAdmin", Value(true)));
         },
         {}},
        {"write with a side that is not a flag",
         [=](const World &w, auto) {
             // The text "no" in place of the boolean fromAdmin is refused.
             return setOf(thread(w.a) + "/" + w.newId,
                          with(message(false), "fromAdmin", Value("no")));
         },
         {}},
        {"write to the deleted shop as the shop",
         [=](const World &w, auto) { return setOf(thread(w.d) + "/" + w.newId, message(false)); },
         {}},
        {"mark the shop's message read by the administrator",
         [=](const World &w, auto) {
             // fromStore is a seeded shop message. Only the administrator may flip its
             // readByAdmin.
             return updateOf(thread(w.a) + "/fromStore", {{"readByAdmin", Value(true)}});
         },
         {Admin}},
        {"mark the administrator's message read by the shop",
         [=](const World &w, auto) {
             // fromAdmin is a seeded administrator message. Only A's members may flip its
             // readByStore.
             return updateOf(thread(w.a) + "/fromAdmin", {{"readByStore", Value(true)}});
         },
         kMembersOfA},
        {"edit a message's text",
         [=](const World &w, auto) {
             // A message's text is fixed once written, for every caller including the
             // administrator.
             return updateOf(thread(w.a) + "/fromAdmin", {{"text", Value("changed")}});
         },
         {}},
        {"turn a message into the administrator's",
         [=](const World &w, auto) {
             // A message's side cannot be switched after the fact.
             return updateOf(thread(w.a) + "/fromStore", {{"fromAdmin", Value(true)}});
         },
         {}},
        {"delete a message",
         [=](const World &w, auto) { return deleteOf(thread(w.a) + "/fromStore"); },
         {Admin}},
    });
}

} // namespace
} // namespace zelvanor::docdb::rules
