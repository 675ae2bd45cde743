#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

namespace zelvanor::testing {

// Where character `index` of `text` is drawn, from the left, when the text is laid out right to
// left as the screens lay it out.
inline qreal drawnX(const QString &text, int index, const QFont &font = QFont())
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    return line.cursorToX(index);
}

// True when `run` (its first occurrence in `text`) is drawn in its written order: each character
// left of the next, as a date or a clock must read. A text of several lines is laid out line by
// line, as a label draws it.
inline bool drawnLeftToRight(const QString &text, const QString &run, const QFont &font = QFont())
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const int start = line.indexOf(run);
        if (start < 0)
            continue;
        for (int i = start; i + 1 < start + run.size(); ++i) {
            if (drawnX(line, i, font) >= drawnX(line, i + 1, font))
                return false;
        }
        return true;
    }
    return false;
}

// The text as read, without the invisible marks that only steer its direction.
inline QString withoutDirectionMarks(QString text)
{
    return text.remove(QChar(0x200E)).remove(QChar(0x200F));
}

} // namespace zelvanor::testing
