/*
 * Builds a page's scrolling layout. A scroll area fills the page and holds a content widget with
 * margins. Inside it, a column is centred by side stretches and kept at the top by a trailing
 * stretch. The caller fills the returned layout.
 */
#include "app/widgets/scrolling_column.h"

#include "app/widgets/thin_scroll_area.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelvanor {

QVBoxLayout *addScrollingColumn(QWidget *page, int margin, int spacing, int maxWidth)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    makeThinScrollArea(scroll, 6, 6);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *centring = new QVBoxLayout(content);
    centring->setContentsMargins(margin, margin, margin, margin);
    auto *column = new QWidget;
    // Zero or a negative limit leaves the width unbounded.
    if (maxWidth > 0)
        column->setMaximumWidth(maxWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The column takes the width up to its limit; the two stretches share what is left.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // With stretch 1000 against 1 and 1, the column takes almost all the spare width until it
    // reaches its maximum; the two stretches then share the rest equally, which keeps it centred.
    row->addWidget(column, 1000);
    row->addStretch(1);
    centring->addLayout(row);
    // Keeps the column at the top when its content is shorter than the viewport.
    centring->addStretch();
    scroll->setWidget(content);
    return layout;
}

} // namespace zelvanor
