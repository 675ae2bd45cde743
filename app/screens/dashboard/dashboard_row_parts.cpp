#include "app/screens/dashboard/dashboard_row_parts.h"

#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QLabel>
#include <QTextBoundaryFinder>

namespace zelvanor {

QLabel *letterTile(const QString &letter, const QColor &fill, const QColor &text, const QFont &base,
                   int side)
{
    auto *tile = new QLabel(letter);
    tile->setFixedSize(side, side);
    tile->setAlignment(Qt::AlignCenter);
    tile->setFont(uiFont(base, 14, QFont::Bold));
    tile->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px;")
                            .arg(styleSheetColour(fill), styleSheetColour(text)));
    return tile;
}

QLabel *pillLabel(const QString &text, const QColor &color, const QColor &fill, const QFont &base)
{
    auto *pill = new QLabel(text);
    pill->setAlignment(Qt::AlignCenter);
    pill->setFont(uiFont(base, 11.5, QFont::Bold));
    pill->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 3px 10px;")
            .arg(styleSheetColour(fill), styleSheetColour(color)));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QLabel *rowText(const QString &text, const QColor &color, qreal size, const QFont &base, bool bold)
{
    auto *label = new QLabel(text);
    label->setFont(uiFont(base, size, bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(styleSheetColour(color)));
    return label;
}

QString initialOf(const QString &name, const QString &fallback)
{
    if (name.isEmpty())
        return fallback;
    // One whole character, not half of a surrogate pair.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    return name.left(end > 0 ? end : 1);
}

} // namespace zelvanor
