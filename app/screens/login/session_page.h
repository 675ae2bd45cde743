#pragma once

#include <QFont>

class QColor;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace zelvanor {

// The look shared by the pages shown before the shell (the sign-in page and the welcome).

// The page itself: its name for observers and the palette's page background behind it.
void setUpSessionPage(QWidget *page, const QString &objectName);
// One column in the middle of the page, `margin` pixels kept free around it.
void centreSessionColumn(QWidget *page, QWidget *column, int margin);
// A text in the given size, weight and colour, on one line unless asked otherwise.
QLabel *sessionText(const QString &text, qreal pixels, QFont::Weight weight, const QColor &colour,
                    QWidget *parent);
// The page's main button: violet, rounded and bold, lighter under the pointer, darker while
// disabled.
void styleSessionButton(QPushButton *button, int fontPixels, int minimumHeight);

} // namespace zelvanor
