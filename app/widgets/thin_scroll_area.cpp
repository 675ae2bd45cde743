/*
 * Turns scroll areas into frameless, see-through views with a thin, rounded vertical bar.
 * makeThinScrollArea prepares a QScrollArea and then calls makeThinScrollBar, which also works on
 * any other scrolling view.
 */
#include "app/widgets/thin_scroll_area.h"

#include <QScrollArea>
#include <QScrollBar>

namespace zelvanor {

void makeThinScrollArea(QScrollArea *area, int barWidth, int endMargin)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this, the viewport would paint its own background over what lies behind the
    // transparent area.
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    makeThinScrollBar(area, barWidth, endMargin);
}

void makeThinScrollBar(QAbstractScrollArea *area, int barWidth, int endMargin)
{
    // The corner radius is half the width less one, using integer division: an 8 px bar gets 3 px
    // corners and a 7 px bar gets 2 px. The add and sub lines have zero height, so no arrow
    // buttons show.
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { width: %1px; background: transparent; margin: %2px 2px; }"
            "QScrollBar::handle:vertical { background: rgba(146,149,174,0.35);"
            " border-radius: %3px; min-height: 30px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(barWidth)
            .arg(endMargin)
            .arg(barWidth / 2 - 1));
}

void setScrolledContent(QScrollArea *area, QWidget *content)
{
    area->setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace zelvanor
