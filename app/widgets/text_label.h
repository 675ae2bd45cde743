#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace zelvanor {

// A plain-text label in the UI font at a size in logical pixels, weight and colour, its text
// starting on the right.
QLabel *makeLabel(const QString &text, qreal pixelSize, QFont::Weight weight, const QColor &colour,
                  QWidget *parent = nullptr);
// A value written left to right (phones, user names, codes) inside right-to-left rows.
void writeLeftToRight(QLabel *label);

} // namespace zelvanor
