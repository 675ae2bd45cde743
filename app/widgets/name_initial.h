#pragma once

#include <QString>

namespace zelvanor {

// The letter of a person's tile: the name's first character, "؟" for no name.
QString nameInitial(const QString &fullName);

} // namespace zelvanor
