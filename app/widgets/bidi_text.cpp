#include "app/widgets/bidi_text.h"

namespace zelvanor {

QString isolatedLeftToRight(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace zelvanor
