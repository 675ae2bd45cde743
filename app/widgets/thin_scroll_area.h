#pragma once

class QAbstractScrollArea;
class QScrollArea;
class QWidget;

namespace zelvanor {

// A see-through, frameless scroll area that scrolls only up and down, with a thin rounded bar
// `barWidth` px wide kept `endMargin` px from its ends, instead of the platform's light one with
// arrows.
void makeThinScrollArea(QScrollArea *area, int barWidth, int endMargin);

// The same thin rounded bar on any scrolling view (the lists drawn by a delegate).
void makeThinScrollBar(QAbstractScrollArea *area, int barWidth, int endMargin);

// Puts `content` into `area` unfilled, so that what lies behind the area (a card's surface, the
// shell's glow) shows through: QScrollArea::setWidget turns the content's fill on.
void setScrolledContent(QScrollArea *area, QWidget *content);

} // namespace zelvanor
