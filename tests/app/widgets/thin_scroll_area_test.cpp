#include "app/widgets/thin_scroll_area.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// A card of its own colour holding a see-through scroll area over `content`.
QColor drawnInsideTheArea(void (*put)(QScrollArea *, QWidget *))
{
    QWidget card;
    card.setObjectName(QStringLiteral("card"));
    card.setAttribute(Qt::WA_StyledBackground);
    card.setStyleSheet(QStringLiteral("#card { background: #123456; }"));
    auto *layout = new QVBoxLayout(&card);
    auto *area = new QScrollArea;
    makeThinScrollArea(area, 6, 4);
    auto *content = new QWidget;
    content->setMinimumSize(200, 100);
    put(area, content);
    layout->addWidget(area);
    card.resize(240, 140);
    const QImage shot = card.grab().toImage();
    return shot.pixelColor(area->geometry().center());
}

} // namespace

TEST(ScrolledContent, LetsTheCardBehindTheAreaShowThrough)
{
    EXPECT_EQ(drawnInsideTheArea(&setScrolledContent).name().toStdString(), "#123456");
    // Plain setWidget fills the content with the window's colour.
    EXPECT_NE(drawnInsideTheArea([](QScrollArea *a, QWidget *c) { a->setWidget(c); })
                  .name()
                  .toStdString(),
              "#123456");
}
