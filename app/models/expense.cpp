/*
 * Converts expenses to and from document maps, and categories to and from their stored names.
 * Reading never fails on the category: a missing or unknown name, and any enum value without a
 * case, all fall back to other. The note is optional and written as null when absent; createdAt is
 * always written as the server's time.
 */
#include "app/models/expense.h"

#include "app/models/record_fields.h"

namespace zelvanor {

namespace {

// The categories tried in order when parsing a stored name; a category left out of this list would
// read back as other.
constexpr ExpenseCategory kCategories[] = {ExpenseCategory::inventory, ExpenseCategory::rent,
                                           ExpenseCategory::utilities, ExpenseCategory::salaries,
                                           ExpenseCategory::other};

} // namespace

QString expenseCategoryName(ExpenseCategory category)
{
    switch (category) {
    case ExpenseCategory::inventory:
        return QStringLiteral("inventory");
    case ExpenseCategory::rent:
        return QStringLiteral("rent");
    case ExpenseCategory::utilities:
        return QStringLiteral("utilities");
    case ExpenseCategory::salaries:
        return QStringLiteral("salaries");
    case ExpenseCategory::other:
        return QStringLiteral("other");
    }
    // Reached only for a value outside the named categories.
    return QStringLiteral("other");
}

ExpenseCategory expenseCategoryFromString(const std::optional<QString> &text)
{
    if (text) {
        for (ExpenseCategory category : kCategories) {
            if (expenseCategoryName(category) == *text)
                return category;
        }
    }
    // E.g. a stored "rental" reads as other, and so does a missing field.
    return ExpenseCategory::other;
}

Expense Expense::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    Expense expense;
    expense.id = document.id();
    expense.amount = fields::number(data, QStringLiteral("amount"));
    expense.category =
        expenseCategoryFromString(fields::enumName(data, QStringLiteral("category")));
    expense.note = fields::optionalText(data, QStringLiteral("note"));
    expense.createdAt = fields::optionalTime(data, QStringLiteral("createdAt"));
    return expense;
}

docdb::Map Expense::toDoc() const
{
    return {
        {QStringLiteral("amount"), amount},
        {QStringLiteral("category"), expenseCategoryName(category)},
        {QStringLiteral("note"), fields::orNull(note)},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
    };
}

} // namespace zelvanor
