/*
 * Draws a dashboard figure card and turns left-button taps into its onTap call. paintEvent paints
 * either the face or, when locked, a cached blur of the face under a translucent wash with a
 * padlock, then any running tap ripple on top. The count-up animation triggers repaints as the
 * shown number moves. HoverPop, TapScale and RiseIn add the motion. The veil's blur is keyed on
 * the number text and size, and setters that change other drawn parts clear the key so the next
 * paint blurs again.
 */
#include "app/widgets/kpi_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/count_up.h"
#include "app/widgets/gaussian_blur.h"
#include "app/widgets/hover_pop.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/tap_scale.h"
#include "app/widgets/trend_badge.h"
#include "app/widgets/ui_font.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace zelvanor {

namespace {

constexpr int kPadH = 20;
constexpr int kPadV = 18;
constexpr int kTile = 34;
constexpr qreal kRadius = 16;

} // namespace

KpiCard::KpiCard(KpiCardOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)),
      m_count(new CountUpAnimation(m_options.value, 900, this)),
      m_hover(new HoverPop(this, 1.03, kRadius)), m_tap(new TapScale(this, tappable())),
      m_ripple(new QVariantAnimation(this))
{
    m_ripple->setStartValue(0.0);
    m_ripple->setEndValue(1.0);
    m_ripple->setDuration(450);
    // Every ripple step repaints so the circle grows and fades.
    connect(m_ripple, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Right to left is forced; paintFace places its parts by absolute coordinates for that
    // direction.
    setLayoutDirection(Qt::RightToLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The veil takes the pointer: no hover, no press, no tap.
    m_hover->setEnabled(!m_options.locked);
    if (tappable())
        setCursor(Qt::PointingHandCursor);
    connect(m_count, &CountUpAnimation::changed, this, qOverload<>(&QWidget::update));
    new RiseIn(this, m_options.delayMs, 400);
}

bool KpiCard::tappable() const
{
    // A card needs a callback and must be unlocked before the pointer cursor, ripple and tap
    // apply.
    return m_options.onTap && !m_options.locked;
}

void KpiCard::setValue(double value)
{
    m_options.value = value;
    // The count animation moves to the new target while the stored value stays in step.
    m_count->setValue(value);
}

void KpiCard::setChangePct(std::optional<double> pct)
{
    m_options.changePct = pct;
    // The veil key holds only the number text and size, so changes to the badge or hint must clear
    // it by hand.
    m_veilKey.clear(); // the veil shows the new badge blurred
    update();
}

void KpiCard::setHint(std::optional<QString> hint, std::optional<QColor> color)
{
    m_options.hint = std::move(hint);
    m_options.hintColor = color;
    m_veilKey.clear(); // the veil shows the new hint blurred
    updateGeometry();
    update();
}

void KpiCard::setIconColors(const QColor &iconColor, const QColor &tint)
{
    m_options.iconColor = iconColor;
    m_options.tint = tint;
    update();
}

QString KpiCard::numberTextFor(qint64 n, bool rawNumber, const QString &suffix)
{
    // Raw numbers are bare digits; otherwise the value is grouped by formatThousands and the
    // suffix appended.
    return rawNumber ? QString::number(n) : formatThousands(n) + suffix;
}

QString KpiCard::numberText() const
{
    // current() is the count's present value, so the text changes as the count runs.
    return numberTextFor(m_count->current(), m_options.rawNumber, m_options.suffix);
}

bool KpiCard::countFinished() const
{
    return m_count->finished();
}

QSize KpiCard::sizeHint() const
{
    // The height adds up the same stack that paintFace draws: padding, tile, a 14 px gap, title, 4
    // px, number, the optional hint with its 4 px gap, then padding. Change both together.
    const int title = QFontMetrics(uiFont(font(), 12.5)).height();
    const int number = QFontMetrics(uiFont(font(), 22, QFont::Black)).height();
    const int hint =
        m_options.hint ? 4 + QFontMetrics(uiFont(font(), 12, QFont::Bold)).height() : 0;
    return {200, kPadV + kTile + 14 + title + 4 + number + hint + kPadV};
}

QSize KpiCard::minimumSizeHint() const
{
    return {150, sizeHint().height()};
}

void KpiCard::paintFace(QPainter &painter) const
{
    const AppPalette &palette = AppTheme::of(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardSurface(painter, rect(), kRadius, palette);
    const qreal inner = width() - 2 * kPadH;

    // Right to left: the tile at the start (right), the badge at the end (left).
    const QRectF tile(width() - kPadH - kTile, kPadV, kTile, kTile);
    paintIconTile(painter, tile, m_options.tint, m_options.icon, m_options.iconColor, 17);
    if (m_options.changePct) {
        const TrendBadgeLook look = trendBadgeLook(*m_options.changePct);
        const QSizeF size = trendBadgeSize(look, font());
        paintTrendBadge(painter, QPointF(kPadH, tile.center().y() - size.height() / 2), look,
                        font(), palette);
    }
    // Draws one elided line, right-aligned within the padded width, and returns its bottom as the
    // top of the next line.
    const auto line = [&](qreal top, const QFont &f, const QColor &colour, const QString &text) {
        const int height = QFontMetrics(f).height();
        painter.setFont(f);
        painter.setPen(colour);
        painter.drawText(QRectF(kPadH, top, inner, height),
                         int(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter),
                         QFontMetrics(f).elidedText(text, Qt::ElideRight, int(inner)));
        return top + height;
    };
    qreal y = kPadV + kTile + 14;
    y = line(y, uiFont(font(), 12.5), palette.textSecondary, m_options.title) + 4;
    y = line(y, uiFont(font(), 22, QFont::Black), palette.textPrimary, numberText());
    if (m_options.hint)
        line(y + 4, uiFont(font(), 12, QFont::Bold),
             m_options.hintColor.value_or(palette.textSecondary), *m_options.hint);
}

void KpiCard::paintVeil(QPainter &painter)
{
    const AppPalette &palette = AppTheme::of(this);
    const qreal ratio = devicePixelRatioF();
    const QString key = numberText() + QLatin1Char('|') + QString::number(width()) + 'x' +
                        QString::number(height());
    // Only a new key triggers a new blur; since the key holds the number text, the face is blurred
    // again on every step of a running count.
    if (key != m_veilKey) {
        // What lies under the veil, blurred (sigma 3 in logical pixels).
        QImage face(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        face.setDevicePixelRatio(ratio);
        face.fill(Qt::transparent);
        QPainter facePainter(&face);
        paintFace(facePainter);
        facePainter.end();
        // Sigma is scaled by the pixel ratio so the blur spans 3 logical pixels at any screen
        // density.
        m_veilCache = gaussianBlur(face, 3 * ratio);
        m_veilKey = key;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping to the rounded shape keeps the blurred edges and the wash inside the card's
    // corners.
    painter.setClipPath(shape);
    painter.drawImage(QPointF(0, 0), m_veilCache);
    QColor page = palette.background;
    page.setAlphaF(0.72);
    painter.fillRect(rect(), page);
    painter.setClipping(false);

    const QFont labelFont = uiFont(font(), 11.5, QFont::Bold);
    const int labelHeight = QFontMetrics(labelFont).height();
    // The padlock (20 px), a 6 px gap and the label are centred as one group: height 150 with a 16
    // px label gives a top of 54 and the label at 80.
    const qreal groupTop = (height() - (20 + 6 + labelHeight)) / 2.0;
    paintLockIcon(painter, QRectF(width() / 2.0 - 10, groupTop, 20, 20), palette.textSecondary);
    painter.setFont(labelFont);
    painter.setPen(palette.textSecondary);
    painter.drawText(QRectF(0, groupTop + 26, width(), labelHeight), int(Qt::AlignCenter),
                     m_options.lockedLabel);
}

void KpiCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_options.locked)
        paintVeil(painter);
    else
        paintFace(painter);
    // The ripple is drawn over both the face and the veil, but it only runs for tappable cards.
    paintRipple(painter);
}

void KpiCard::paintRipple(QPainter &painter) const
{
    if (m_ripple->state() != QAbstractAnimation::Running)
        return;
    // The ink of a tap: a light circle spreading from the press and fading out.
    const qreal t = m_ripple->currentValue().toReal();
    // The diagonal serves as the reach, so the circle covers the whole card from any press point.
    const qreal reach = std::hypot(qreal(width()), qreal(height()));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.setPen(Qt::NoPen);
    // The alpha fades from 26 to 0 while the radius grows from 20 % to 100 % of the diagonal.
    painter.setBrush(QColor(255, 255, 255, int(26 * (1 - t))));
    painter.drawEllipse(m_rippleCentre, reach * (0.2 + 0.8 * t), reach * (0.2 + 0.8 * t));
    painter.restore();
}

void KpiCard::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on a tappable card is recorded, and it restarts the ripple from the press
    // point.
    m_pressedInside = tappable() && event->button() == Qt::LeftButton;
    if (m_pressedInside) {
        m_rippleCentre = event->position();
        m_ripple->stop();
        m_ripple->start();
    }
    QWidget::mousePressEvent(event);
}

void KpiCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs the recorded press plus a left release that lands inside the card.
    const bool tap = m_pressedInside && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    m_pressedInside = false;
    QWidget::mouseReleaseEvent(event);
    // onTap runs only after the press state is reset and the base handler has run; tappable() is
    // checked again before the call.
    if (tap && tappable())
        m_options.onTap();
}

} // namespace zelvanor
