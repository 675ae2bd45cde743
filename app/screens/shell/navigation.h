#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zelvanor {

// The shell's navigation: a section key and, for "inventory" or "debts", a record id to reveal
// (a product id or a customer id). Any other section ignores the id.
using OnNavigate =
    std::function<void(const QString &section, const std::optional<QString> &focusId)>;

} // namespace zelvanor
