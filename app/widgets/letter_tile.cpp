/*
 * Paints a fixed-size square tile: a rounded rectangle with one bold letter centred on it, in
 * palette colours until setColours overrides them.
 */
#include "app/widgets/letter_tile.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QPainter>

namespace zelvanor {

LetterTile::LetterTile(QString letter, int side, qreal radius, qreal letterSize, QWidget *parent)
    : QWidget(parent), m_letter(std::move(letter)), m_radius(radius), m_letterSize(letterSize)
{
    setFixedSize(side, side);
    // Screen readers get the letter as the tile's name.
    setAccessibleName(m_letter);
}

void LetterTile::setColours(const QColor &fill, const QColor &text)
{
    m_fill = fill;
    m_text = text;
    update();
}

void LetterTile::paintEvent(QPaintEvent *)
{
    const AppPalette &p = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Unset colours fall back to the palette on every paint, so they follow a theme change; once
    // setColours is called, its colours are used instead.
    painter.setBrush(m_fill.value_or(p.successSoft));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setPen(m_text.value_or(p.success));
    painter.setFont(uiFont(font(), m_letterSize, QFont::Bold));
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}

} // namespace zelvanor
