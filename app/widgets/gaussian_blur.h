#pragma once

#include <QImage>

namespace zelvanor {

// A Gaussian blur of the same size (edges clamped), for the locked card's veil.
QImage gaussianBlur(const QImage &source, qreal sigma);

} // namespace zelvanor
