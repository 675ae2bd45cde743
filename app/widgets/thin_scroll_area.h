#pragma once

class QScrollArea;

namespace zelvanor {

// A see-through, frameless scroll area that scrolls only up and down, with a thin rounded bar
// `barWidth` px wide kept `endMargin` px from its ends, instead of the platform's light one with
// arrows.
void makeThinScrollArea(QScrollArea *area, int barWidth, int endMargin);

} // namespace zelvanor
