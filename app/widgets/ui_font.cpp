/*
 * Copies a base font and sets its weight and size: whole-number sizes are set in pixels,
 * fractional ones through points.
 */
#include "app/widgets/ui_font.h"

#include <cmath>

namespace zelvanor {

QFont uiFont(const QFont &base, qreal pixelSize, QFont::Weight weight)
{
    QFont font = base;
    // setPixelSize takes only an int, so 12.5 px goes through points instead: 12.5 * 72 / 96 =
    // 9.375 pt.
    if (pixelSize == std::floor(pixelSize))
        font.setPixelSize(int(pixelSize));
    else
        font.setPointSizeF(pixelSize * 72.0 / 96.0); // logical pixels at 96 per inch
    font.setWeight(weight);
    return font;
}

} // namespace zelvanor
