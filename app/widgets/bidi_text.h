#pragma once

#include <QString>

namespace zelvanor {

// `text` kept as one left-to-right run inside right-to-left text: after Arabic words the digits
// of a date read as Arabic numbers and a "-" between them no longer joins them, so "2026-12-11"
// would show as "11-12-2026"; a Latin command or a file path would break into pieces. Marks on
// both sides rather than isolates: an isolate lays its inside out left to right, so the "م"
// after a clock inside it would sit on the clock's right.
QString leftToRightRun(const QString &text);

} // namespace zelvanor
