#pragma once

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace zelvanor {

// The small pieces the dashboard's list rows are made of.

// A rounded pill with a short text in `color` on `fill`.
QLabel *pillLabel(const QString &text, const QColor &color, const QColor &fill, const QFont &base);
} // namespace zelvanor
