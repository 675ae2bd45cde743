#pragma once

#include <QString>

namespace zelvanor {

// The letter of a person's tile: the name's first character (one whole character, also outside
// the basic plane), `fallback` for no name.
QString nameInitial(const QString &fullName, const QString &fallback = QStringLiteral("؟"));

} // namespace zelvanor
