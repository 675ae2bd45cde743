/*
 * A card that paints an icon tile, a label and a number that counts up. CountUpAnimation's changed
 * signal triggers repaints, and numberText formats the current count with grouping and the suffix.
 * sizeHint measures the target value, so the width stays the same while the digits count. The
 * constructor adds a faint accent shadow layer to the widget's motion effect, plus a hover pop and
 * a rise-in entrance.
 */
#include "app/widgets/stat_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/count_up.h"
#include "app/widgets/hover_pop.h"
#include "app/widgets/motion_effect.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/ui_font.h"

#include <QFontMetrics>
#include <QPainter>

namespace zelvanor {

namespace {

// The padding, the tile's side and the gap below the tile row; kRadius is shared by the shadow,
// the hover pop and the surface.
constexpr int kPadH = 22;
constexpr int kPadV = 20;
constexpr int kTile = 34;
constexpr int kGap = 14;
constexpr qreal kRadius = 16;

} // namespace

StatCard::StatCard(const QString &label, double value, const QString &suffix, bool teal,
                   const QIcon &icon, int delayMs, QWidget *parent)
    : QWidget(parent), m_label(label), m_suffix(suffix), m_teal(teal), m_icon(icon),
      m_count(new CountUpAnimation(value, 900, this))
{
    setLayoutDirection(Qt::RightToLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_count, &CountUpAnimation::changed, this, qOverload<>(&QWidget::update));

    // The card's own soft shadow in its accent colour (5 %), under the hover one.
    const AppPalette &palette = AppTheme::of(this);
    MotionEffect::Layer shadow;
    shadow.shadow = 1;
    shadow.shadowColor = teal ? palette.success : palette.accent;
    // The shadow uses the accent colour at 5 % alpha.
    shadow.shadowColor.setAlphaF(0.05);
    shadow.shadowDy = 8;
    shadow.shadowBlur = 18;
    shadow.radius = kRadius;
    MotionEffect::of(this)->setLayer(this, shadow);
    new HoverPop(this, 1.03, kRadius);
    new RiseIn(this, delayMs, 400);
}

void StatCard::setValue(double value)
{
    m_count->setValue(value);
}

QString StatCard::numberText() const
{
    return formatThousands(m_count->current()) + m_suffix;
}

bool StatCard::countFinished() const
{
    return m_count->finished();
}

QFont StatCard::labelFont() const
{
    return uiFont(font(), 14);
}

QFont StatCard::numberFont() const
{
    return uiFont(font(), 26, QFont::Black);
}

QSize StatCard::sizeHint() const
{
    const QFontMetrics number(numberFont());
    const QFontMetrics label(labelFont());
    // Uses the target value, not the current count; a value of 1234567.4 measures "1,234,567" plus
    // the suffix.
    const QString full = formatThousands(roundHalfAwayFromZero(m_count->value())) + m_suffix;
    // The width is the wider of two things: the number, or the label plus the tile and a 12 px
    // gap. Padding on both sides is added, and the result is at least kMinWidth.
    const int width = qMax(kMinWidth, 2 * kPadH + qMax(number.horizontalAdvance(full),
                                                       label.horizontalAdvance(m_label) + kTile + 12));
    // The height is top padding, the tile row, the gap, one number line and bottom padding: 88
    // plus the font height.
    return {width, kPadV + kTile + kGap + number.height() + kPadV};
}

QSize StatCard::minimumSizeHint() const
{
    // The card may narrow to kMinWidth; the label is elided in paintEvent to fit.
    return {kMinWidth, sizeHint().height()};
}

void StatCard::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    const QColor accent = m_teal ? palette.success : palette.accent;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardSurface(painter, rect(), kRadius, palette);

    // Right to left: the label at the start (right), the tile at the end (left).
    const QRectF tile(kPadH, kPadV, kTile, kTile);
    // The tile sits at the left padding.
    paintIconTile(painter, tile, tintOf(accent), m_icon, accent, 17);
    painter.setFont(labelFont());
    painter.setPen(palette.textSecondary);
    // The label fills from 12 px past the tile to the right padding.
    const QRectF label(tile.right() + 12, kPadV, width() - kPadH - tile.right() - 12, kTile);
    // AlignAbsolute makes AlignRight mean the right edge despite the right-to-left direction.
    painter.drawText(label, int(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter),
                     QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight,
                                                          int(label.width())));

    painter.setFont(numberFont());
    painter.setPen(palette.textPrimary);
    const int numberHeight = QFontMetrics(numberFont()).height();
    // The number row spans the padded width below the tile row and is right-aligned.
    const QRectF number(kPadH, kPadV + kTile + kGap, width() - 2 * kPadH, numberHeight);
    painter.drawText(number, int(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter),
                     numberText());
}

} // namespace zelvanor
