#pragma once

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace zelvanor {

// The small pieces the dashboard's list rows are made of.

// A square tile with a letter on it (a customer's initial).
QLabel *letterTile(const QString &letter, const QColor &fill, const QColor &text, const QFont &base,
                   int side = 34);
// A rounded pill with a short text in `color` on `fill`.
QLabel *pillLabel(const QString &text, const QColor &color, const QColor &fill, const QFont &base);
// A text line in a given size, weight and colour.
QLabel *rowText(const QString &text, const QColor &color, qreal size, const QFont &base,
                bool bold = false);
// The first character of a name, or `fallback` when the name is empty.
QString initialOf(const QString &name, const QString &fallback);

} // namespace zelvanor
