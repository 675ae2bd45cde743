#pragma once

#include <QColor>
#include <QString>

namespace zelvanor {

// A colour as a style sheet's #AARRGGBB, which Qt reads back exactly at every transparency (a
// decimal rgba() alpha is cut short by its parser, and an integer alpha of 1 reads as opaque).
QString styleSheetColour(const QColor &colour);

} // namespace zelvanor
