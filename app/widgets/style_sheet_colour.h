#pragma once

#include <QColor>
#include <QString>

namespace zelvanor {

// A colour as a style sheet's rgba(), keeping its transparency.
QString styleSheetColour(const QColor &colour);

} // namespace zelvanor
