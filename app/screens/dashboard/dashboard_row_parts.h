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
} // namespace zelvanor
