#pragma once

#include <QProxyStyle>

class QLineEdit;
class QPushButton;

namespace zelvanor {

// The application's style: Fusion, with two right-to-left mends every screen gets.
// - Every text field starts its text and its placeholder at the right, the reading start,
//   whatever it holds (Qt puts Arabic text on the left of a field aligned "right").
// - A push button with an icon and a label draws both together, centred, icon first in
//   reading order (Qt leaves the icon in the middle and the label at the far edge).
class AppStyle : public QProxyStyle
{
public:
    AppStyle();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
};

// The text field's text and placeholder at the right edge, in either direction.
void alignToReadingStart(QLineEdit *field);

// Draws a push button's panel through its style, then its icon and label side by side,
// centred; false (nothing drawn) for a button that lacks either.
bool paintIconAndLabelTogether(QPushButton *button);

} // namespace zelvanor
