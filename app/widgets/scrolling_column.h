#pragma once

class QVBoxLayout;
class QWidget;

namespace zelvanor {

// Fills `page` with a see-through, vertically scrolling area holding a column with `margin`
// around it and `spacing` between its items, centred and at most `maxWidth` wide (0: the whole
// width). Returns the column's layout; what is added to it stays at the top.
QVBoxLayout *addScrollingColumn(QWidget *page, int margin, int spacing, int maxWidth = 0);

} // namespace zelvanor
