#pragma once

#include <QString>

#include <optional>

namespace zelvanor::admintool {

// A password from the terminal without echo (asked twice, both must match), or one line of
// standard input when it is not a terminal. Nothing when none could be read; error says why.
std::optional<QString> readNewPassword(const QString &prompt, QString *error);

} // namespace zelvanor::admintool
