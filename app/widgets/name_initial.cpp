#include "app/widgets/name_initial.h"

namespace zelvanor {

QString nameInitial(const QString &fullName, const QString &fallback)
{
    if (fullName.isEmpty())
        return fallback;
    // A letter outside the basic plane takes two code units.
    const qsizetype length = fullName.at(0).isHighSurrogate() && fullName.size() > 1 ? 2 : 1;
    return fullName.left(length);
}

} // namespace zelvanor
