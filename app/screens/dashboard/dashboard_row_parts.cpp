/*
 * A centred QLabel styled as a rounded pill through a style sheet, in a bold 11.5 font based on
 * `base`. Its fixed size policy stops layouts from stretching it, and it is created without a
 * parent, so the caller must place it.
 */
#include "app/screens/dashboard/dashboard_row_parts.h"

#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QLabel>

namespace zelvanor {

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

} // namespace zelvanor
