#pragma once

#include <QString>

namespace zelvanor::identity::embedded {

// Addresses are compared trimmed and lower-cased, as the hosted service does.
QString normalizeEmail(const QString &email);
// One "@" between a non-empty local part and a dotted or plain domain, no spaces.
bool isWellFormedEmail(const QString &normalizedEmail);
inline constexpr int kMinimumPasswordLength = 6;
// At least six characters (code points).
bool isStrongEnough(const QString &password);

} // namespace zelvanor::identity::embedded
