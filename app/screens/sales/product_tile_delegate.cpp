/*
 * Paints each catalogue tile by hand from the product at its model row, reading per-row entrance
 * and hover progress from the grid view to animate it. paint applies that animation as a transform
 * and an opacity, draws the hover shadow and the card, then passes the card rectangle to
 * paintContent. paintContent lays out the icon tile, the name and the price or out-of-stock line
 * from the top down. Tile size comes from the view's option rectangle, not from the content.
 */
#include "app/screens/sales/product_tile_delegate.h"

#include "app/screens/sales/catalogue_grid_view.h"
#include "app/screens/sales/catalogue_model.h"
#include "app/screens/sales/sales_icons.h"
#include "app/widgets/number_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace zelvanor::sales {

namespace {

// The card's corner radius, which the shadow rings grow from.
constexpr double kRadius = 16;
// How many pixels below its place a tile starts as it enters.
constexpr double kRise = 12;

QFont sized(const QFont &base, qreal pixels, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

// The name on at most two lines, the second cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, qreal width)
{
    // The layout is used only to learn how many characters fit on the first line at this width;
    // the remainder is elided rather than wrapped again.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return {};
    }
    first.setLineWidth(width);
    // The first line is the prefix of that length, trimmed. For a name of 'Router XR 500' whose
    // first line holds 'Router XR ', the lines are 'Router XR' and '500', with '500' elided if it
    // is too wide.
    const int firstLength = first.textLength();
    layout.endLayout();
    QStringList lines{text.left(firstLength).trimmed()};
    const QString rest = text.mid(firstLength).trimmed();
    if (!rest.isEmpty())
        lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    return lines;
}

} // namespace

ProductTileDelegate::ProductTileDelegate(CatalogueGridView *view, const CatalogueModel *model,
                                         const AppPalette &palette)
    : QStyledItemDelegate(view), m_view(view), m_model(model), m_palette(palette),
      m_productIcon(salesIcon(SalesIcon::category, palette.accent)),
      m_stockIcon(salesIcon(SalesIcon::stockBox, palette.textSecondary)),
      m_outIcon(salesIcon(SalesIcon::cartRemove, palette.danger))
{
}

QSize ProductTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return option.rect.size(); // the grid decides
}

void ProductTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const Product &product = m_model->product(index.row());
    // A quantity of zero or below counts as out of stock.
    const bool out = product.quantity < 1;
    const double entered = m_view->entranceProgress(index.row());
    // A tile whose entrance has not started leaves its cell blank.
    if (entered <= 0)
        return;
    const double hovered = m_view->hoverProgress(index.row());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setLayoutDirection(option.direction); // the texts read right to left
    const QRectF tile = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // Translating to the centre, scaling and translating back makes the hover growth happen about
    // the tile's centre. The added (1 - entered) * kRise slides the tile up into place: it is 12
    // px low at entered 0 and 6 px low at 0.5.
    painter->translate(tile.center() + QPointF(0, (1 - entered) * kRise));
    // hovered 0 gives scale 1 and hovered 1 gives kHoverScale, with linear steps in between.
    const double scale = 1 + (kHoverScale - 1) * hovered;
    painter->scale(scale, scale);
    painter->translate(-tile.center());
    // Entrance and out-of-stock fade multiply: a tile that is half entered and out of stock paints
    // at 0.5 × 0.55 = 0.275.
    painter->setOpacity(entered * (out ? kOutOfStockOpacity : 1.0));

    if (hovered > 0) { // the hover shadow: black, 8 px down, softened by three rings
        painter->setPen(Qt::NoPen);
        for (int ring = 0; ring < 3; ++ring) {
            // Each ring has alpha 18 × hovered and is 3 px wider than the last. The overlap
            // darkens toward the middle, reaching 54 where all three cover at full hover.
            QColor shadow(0, 0, 0, static_cast<int>(18 * hovered));
            painter->setBrush(shadow);
            painter->drawRoundedRect(
                tile.translated(0, 8).adjusted(-ring * 3, -ring * 3, ring * 3, ring * 3),
                kRadius + ring * 3, kRadius + ring * 3);
        }
    }
    painter->setBrush(m_palette.surface);
    // Out-of-stock cards get a thicker danger-coloured border, 1.5 px against 1.
    painter->setPen(QPen(out ? m_palette.danger : m_palette.border, out ? 1.5 : 1));
    painter->drawRoundedRect(tile, kRadius, kRadius);
    // The contents are drawn under the same transform and opacity, so they move, scale and fade
    // with the card. restore then clears all of it for the next item.
    paintContent(painter, tile, index, option.font);
    painter->restore();
}

void ProductTileDelegate::paintContent(QPainter *painter, const QRectF &tile,
                                       const QModelIndex &index, const QFont &base) const
{
    const Product &product = m_model->product(index.row());
    const bool out = product.quantity < 1;
    const QRectF inner = tile.adjusted(12, 12, -12, -12);

    // The icon tile at the top.
    const double iconTile = std::min(44.0, inner.height() * 0.3);
    const QRectF iconBox(inner.center().x() - iconTile / 2, inner.top(), iconTile, iconTile);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_palette.accentSoft);
    painter->drawRoundedRect(iconBox, 12, 12);
    m_productIcon.paint(
        painter,
        iconBox.adjusted(iconTile * 0.22, iconTile * 0.22, -iconTile * 0.22, -iconTile * 0.22)
            .toRect());

    // The name, bold and centred, at most two lines.
    const QFont nameFont = sized(base, 14, QFont::Bold);
    painter->setFont(nameFont);
    painter->setPen(m_palette.textPrimary);
    const QFontMetricsF nameMetrics(nameFont);
    // Name lines start 10 px below the icon tile, and each one takes a full font line height.
    double y = iconBox.bottom() + 10;
    const QStringList lines = twoLines(product.name, nameFont, inner.width());
    for (const QString &line : lines) {
        painter->drawText(QRectF(inner.left(), y, inner.width(), nameMetrics.height()),
                          Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += nameMetrics.height();
    }

    // The stock line: price, or "نافذ".
    const QFont statusFont = sized(base, 13, QFont::Bold);
    const QString status = out ? QStringLiteral("نافذ") : moneyText(product.price);
    const QFontMetricsF statusMetrics(statusFont);
    const double iconSize = 16;
    // Icon, 6 px gap and text are measured as one unit so the pair can be centred together.
    const double width = iconSize + 6 + statusMetrics.horizontalAdvance(status);
    // The status line sits at the bottom of the inner area but never less than 6 px below the last
    // name line. On a short tile it moves down past the bottom rather than overlapping the name.
    const double lineTop = std::max(y + 6, inner.bottom() - statusMetrics.height());
    const double left = inner.center().x() - width / 2;
    // Right to left: the icon leads at the right, the text follows to its left.
    const QRectF iconRect(left + width - iconSize,
                          lineTop + (statusMetrics.height() - iconSize) / 2, iconSize, iconSize);
    (out ? m_outIcon : m_stockIcon).paint(painter, iconRect.toRect());
    painter->setFont(statusFont);
    painter->setPen(out ? m_palette.danger : m_palette.success);
    // AlignAbsolute makes AlignRight mean the physical right under the right-to-left painter, so
    // the text ends at the 6 px gap beside the icon.
    painter->drawText(QRectF(left, lineTop, width - iconSize - 6, statusMetrics.height()),
                      Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, status);
}

} // namespace zelvanor::sales
