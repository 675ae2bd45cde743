/*
 * Wraps the text in U+200E left-to-right marks, one on each side.
 */
#include "app/widgets/bidi_text.h"

namespace zelvanor {

QString leftToRightRun(const QString &text)
{
    const QChar mark(0x200E);
    return mark + text + mark;
}

} // namespace zelvanor
