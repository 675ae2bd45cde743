#pragma once

#include <QFont>

namespace zelvanor {

// The widget's font at a size in logical pixels (12.5 keeps its half pixel) and a weight.
QFont uiFont(const QFont &base, qreal pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace zelvanor
