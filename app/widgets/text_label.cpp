#include "app/widgets/text_label.h"

#include "app/widgets/ui_font.h"

#include <QLabel>

namespace zelvanor {

QLabel *makeLabel(const QString &text, qreal pixelSize, QFont::Weight weight, const QColor &colour,
                  QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(uiFont(label->font(), pixelSize, weight));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    label->setTextFormat(Qt::PlainText);
    // Latin text in a right-to-left row still starts on the right.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void writeLeftToRight(QLabel *label)
{
    label->setLayoutDirection(Qt::LeftToRight);
    // Bidirectional text would move a leading "+" or "-" to the other end.
    const QString text = label->text();
    if (!text.isEmpty())
        label->setText(QChar(0x202A) + text + QChar(0x202C));
}

} // namespace zelvanor
