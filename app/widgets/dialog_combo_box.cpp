/*
 * Draws a combo box styled like the dialog text fields, but paints its own text so the text starts
 * at the reading edge in either direction. The constructor sets the font, height and a style sheet
 * built from the theme palette. paintEvent lets the style draw the frame and arrow area with the
 * text emptied. It then draws the current item, or the muted placeholder, into the edit field, and
 * a chevron over the arrow area.
 */
#include "app/widgets/dialog_combo_box.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QPen>
#include <QPolygonF>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace zelvanor {

DialogComboBox::DialogComboBox(QWidget *parent) : QComboBox(parent)
{
    const AppPalette &palette = AppTheme::of(this);
    setFont(uiFont(font(), 14));
    setMinimumHeight(44);
    setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid "
                                 "rgba(255,255,255,0.08); border-radius: 12px; "
                                 "padding: 8px 12px; }"
                                 "QComboBox::drop-down { border: none; width: 32px; }")
                      .arg(palette.surfaceHigh.name(), palette.textPrimary.name()));
}

void DialogComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With no selection the index is -1, so the placeholder is taken instead, and it must be read
    // before the option text is cleared.
    const QString text = currentIndex() < 0 ? placeholderText() : option.currentText;
    // Emptying the option text stops the style from drawing it at its own alignment, so only the
    // text painted below appears.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const AppPalette &palette = AppTheme::of(this);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(currentIndex() < 0 ? palette.textSecondary : palette.textPrimary);
    painter.setFont(font());
    // AlignAbsolute makes AlignRight mean the right edge whatever the direction, so the start side
    // is chosen here explicitly.
    const Qt::Alignment start = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(field, Qt::AlignAbsolute | start | Qt::AlignVCenter,
                     fontMetrics().elidedText(text, Qt::ElideRight, field.width()));

    // A chevron in the arrow's place, in the muted text colour.
    const QPointF centre = QRectF(style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxArrow, this))
                               .center();
    // The chevron is three points around the arrow rect's centre: with a centre of (100, 20) it
    // runs (95.5, 18), (100, 22.5), (104.5, 18).
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.textSecondary, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF(
        {centre + QPointF(-4.5, -2), centre + QPointF(0, 2.5), centre + QPointF(4.5, -2)}));
}

} // namespace zelvanor
