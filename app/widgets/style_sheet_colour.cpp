/*
 * Formats a colour as #AARRGGBB text for use inside Qt style sheets.
 */
#include "app/widgets/style_sheet_colour.h"

namespace zelvanor {

QString styleSheetColour(const QColor &colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace zelvanor
