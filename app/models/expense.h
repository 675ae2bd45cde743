#pragma once

#include "plugins/document_db/snapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zelvanor {

// Stored by name, in this order; anything else reads as other. Stock purchases use inventory.
enum class ExpenseCategory { inventory, rent, utilities, salaries, other };

QString expenseCategoryName(ExpenseCategory category);
ExpenseCategory expenseCategoryFromString(const std::optional<QString> &text);

// stores/{storeId}/expenses/{id}
struct Expense
{
    QString id;
    double amount = 0;
    ExpenseCategory category = ExpenseCategory::other;
    std::optional<QString> note;
    std::optional<QDateTime> createdAt;

    static Expense fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
