/*
 * Creates the plain labels used across the reports page: the UI font at a pixel size and weight,
 * coloured through a style sheet over a transparent background.
 */
#include "app/screens/reports/report_card.h"

#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QLabel>

namespace zelvanor::reports {

QLabel *reportLabel(const QString &text, const QColor &color, qreal pixels, bool bold,
                    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(uiFont(label->font(), pixels, bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(styleSheetColour(color)));
    return label;
}

} // namespace zelvanor::reports
