/*
 * Paints today's feed rows with QPainter, reproducing the metrics of the widget rows used
 * elsewhere. The constructor measures throwaway labels and pills once for the line, name, subline,
 * detail and pill sizes. sizeHint and paint both read the row from TodaysFeedModel and each row's
 * state (open, entrance progress, press scale, chevron angle, details opacity) from
 * TodaysFeedView, so the view must keep those current and repaint. paintLine lays the line out
 * from both ends inwards, and the name column gets whatever width is left between them.
 */
#include "app/screens/dashboard/feed_row_delegate.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/dashboard_row_parts.h"
#include "app/screens/dashboard/todays_feed_view.h"
#include "app/theme/app_theme.h"
#include "app/widgets/rising_list_view.h"
#include "app/widgets/text_label.h"
#include "app/widgets/ui_font.h"

#include <QLabel>
#include <QPainter>

#include <memory>

namespace zelvanor {

namespace {

// Same margins (14, 10) and spacing (6) as the lines box built from widgets in InvoiceExpandRow.
constexpr int kDetailsPaddingX = 14;
constexpr int kDetailsPaddingY = 10;
constexpr int kDetailsSpacing = 6;

// Text at the right end of `box`, vertically centred, cut with an ellipsis when too long.
void drawText(QPainter &p, const QRect &box, const QFont &font, const QColor &color,
              const QString &text)
{
    p.setFont(font);
    p.setPen(color);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width());
    // Each text in its own direction, as a label lays it out (a clock before its half-day
    // mark, an amount before its currency, right to left).
    const int direction =
        text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    // AlignAbsolute keeps AlignRight on the physical right; the direction flag is added as an int
    // because it is not an alignment flag.
    p.drawText(box, int(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter) | direction, shown);
}

// The top of a part `height` high centred in `box`, on whole pixels as a layout puts it.
int middle(const QRect &box, int height)
{
    // Integer division floors: a part 34 high in a 35 high box starts at the box's top.
    return box.top() + (box.height() - height) / 2;
}

// As wide as a label of the text would be.
int textWidth(const QFont &font, const QString &text)
{
    // The 4000 × 200 rectangle only bounds the measurement; without a wrap flag the text is not
    // broken into lines.
    return QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 200), Qt::AlignLeft, text).width();
}

// How tall a label of that size and weight is: the rows line up with the widget rows elsewhere.
int labelHeight(qreal pixels, QFont::Weight weight)
{
    // A throwaway label with fixed sample text; its height depends on the size and weight, and
    // unique_ptr deletes it after measuring.
    const std::unique_ptr<QLabel> label(makeLabel(QStringLiteral("زبون 0"), pixels, weight, {}));
    return label->sizeHint().height();
}

} // namespace

FeedRowDelegate::FeedRowDelegate(TodaysFeedView *view) : QStyledItemDelegate(view), m_view(view)
{
    const QFont base = view->font();
    // Order follows the Fonts fields: time, name, subline, pill, amount, detail.
    m_fonts = {uiFont(base, 12),
               uiFont(base, 13.5, QFont::Bold),
               uiFont(base, 11.5),
               uiFont(base, 11.5, QFont::Bold),
               uiFont(base, 13.5, QFont::Bold),
               uiFont(base, 12.5)};
    m_nameHeight = labelHeight(13.5, QFont::Bold);
    m_sublineHeight = labelHeight(11.5, QFont::Normal);
    // The line is the taller of the tile and the name-over-subline pair, plus padding; e.g. name
    // 18 and subline 15 give 35 > 34, so the line is 16 + 35 = 51.
    m_lineHeight = 2 * kLinePadding + std::max(kTile, m_nameHeight + 2 + m_sublineHeight);
    m_detailLine = labelHeight(12.5, QFont::Normal);
    // Only these three pill texts are measured; paintPill looks a size up by the row's pill text.
    // ensurePolished applies the style first so the size hint matches a shown pill.
    for (const QString &text :
         {QStringLiteral("نقد"), QStringLiteral("دين"), QStringLiteral("تسديد")}) {
        const std::unique_ptr<QLabel> pill(pillLabel(text, {}, {}, base));
        pill->ensurePolished();
        m_pills.insert(text, pill->sizeHint());
    }
    const AppPalette &palette = AppTheme::of(view);
    // The icons are rendered once, in the palette colours current at construction.
    m_tick = dashboardIcon(DashboardIcon::tick, palette.success, 18);
    m_info = dashboardIcon(DashboardIcon::info, palette.textSecondary, 18);
    m_chevron = dashboardIcon(DashboardIcon::chevronDown, palette.textSecondary, 18);
}

int FeedRowDelegate::detailsHeight(qsizetype lines) const
{
    const int n = int(lines);
    // E.g. 3 lines of 17: 20 + 51 + 2 × 6 = 83; with no lines the max keeps the spacing at zero
    // and the box is 20.
    return 2 * kDetailsPaddingY + n * m_detailLine + std::max(0, n - 1) * kDetailsSpacing;
}

int FeedRowDelegate::rowHeight(const TodaysFeedModel::Row &row, bool detailsShown, bool last) const
{
    // The last row has no gap under it; only sales can add a lines box.
    int height = m_lineHeight + (last ? 0 : kRowGap);
    if (detailsShown && row.invoice)
        height += kDetailsGap + detailsHeight(row.invoice->items.size());
    return height;
}

QSize FeedRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto &model = static_cast<const TodaysFeedModel &>(*index.model());
    const TodaysFeedModel::Row &row = model.row(index.row());
    // Rows span the viewport's width.
    return {m_view->viewport()->width(),
            rowHeight(row, m_view->detailsShown(index.row()), index.row() == model.rowCount() - 1)};
}

void FeedRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const auto &model = static_cast<const TodaysFeedModel &>(*index.model());
    const TodaysFeedModel::Row &row = model.row(index.row());
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // At progress 0 the row is transparent and kRise lower; at 1 it is opaque and in place.
    const qreal rise = m_view->entranceProgress(index.row());
    p.setOpacity(rise);
    p.translate(0, (1 - rise) * RisingListView::kRise);
    const QRect line(option.rect.left(), option.rect.top(), option.rect.width(), m_lineHeight);
    // A pressed row is scaled about its line's centre. The transform is not undone, so the lines
    // box below is scaled with it.
    if (const qreal scale = m_view->pressScale(index.row()); scale < 1) {
        p.translate(QRectF(line).center());
        p.scale(scale, scale);
        p.translate(-QRectF(line).center());
    }
    paintLine(p, line, row, m_view->chevronAngle(index.row()));
    if (row.invoice && m_view->detailsShown(index.row())) {
        // QRect::bottom is the last pixel row, so bottom + 1 is the first pixel under the line.
        const QRect box(line.left(), line.bottom() + 1 + kDetailsGap, line.width(),
                        detailsHeight(row.invoice->items.size()));
        // Multiplied by the entrance progress so the lines box also fades during the row's rise.
        p.setOpacity(rise * m_view->detailsOpacity(index.row()));
        paintDetails(p, box, *row.invoice);
    }
    p.restore();
}

void FeedRowDelegate::paintLine(QPainter &p, const QRect &line, const TodaysFeedModel::Row &row,
                                qreal chevronAngle) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    const QRect content = line.adjusted(0, kLinePadding, 0, -kLinePadding);
    // One past the content's last pixel, so subtracting a width gives a box's left edge.
    int right = content.right() + 1;
    drawText(p, QRect(right - kTimeWidth, content.top(), kTimeWidth, content.height()),
             m_fonts.time, palette.textSecondary, row.time);
    right -= kTimeWidth + kGap;

    const QRectF tile(right - kTile, middle(content, kTile), kTile, kTile);
    p.setPen(Qt::NoPen);
    // The tile fill tells a sale (accent) from a debt payment (success).
    p.setBrush(row.invoice ? palette.accentSoft : palette.successSoft);
    p.drawRoundedRect(tile, 10, 10);
    if (row.invoice) {
        p.setPen(palette.accent);
        p.setFont(uiFont(m_view->font(), 14, QFont::Bold));
        p.drawText(tile, Qt::AlignCenter | Qt::TextForceRightToLeft, row.tile);
    } else {
        // The 18 px tick is centred in the tile.
        m_tick.paint(&p, QRectF(tile.center() - QPointF(9, 9), QSizeF(18, 18)).toRect());
    }
    right -= kTile + kGap;

    // From the left end: the arrow or the information icon, the amount, the pill.
    int left = content.left();
    // 22 px for the chevron, as large as the widget row's RotatingChevron; 18 px for the
    // information icon.
    const int endIcon = row.invoice ? 22 : 18;
    const QRectF iconBox(left, middle(content, endIcon), endIcon, endIcon);
    if (row.invoice) {
        p.save();
        p.translate(iconBox.center());
        // Rotates about the icon box's centre, so the chevron is drawn in an 18 px square around
        // the origin.
        p.rotate(chevronAngle);
        m_chevron.paint(&p, QRect(-9, -9, 18, 18));
        p.restore();
    } else {
        m_info.paint(&p, iconBox.toRect());
    }
    left += endIcon + kGap;
    const int amountWidth = textWidth(m_fonts.amount, row.amount);
    // Ends where its label would: a couple of pixels of slack so that it is never cut.
    drawText(p, QRect(left - 2, content.top(), amountWidth + 2, content.height()), m_fonts.amount,
             row.invoice ? palette.textPrimary : palette.success, row.amount);
    left += amountWidth + kGap;
    // paintPill returns the pill's right end; the name column starts kGap after it.
    left = paintPill(p, left, content, row) + kGap;

    const int nameHeight = m_nameHeight;
    const int subHeight = m_sublineHeight;
    // The name and subline are centred as a pair with 2 px between them, like the widget row's
    // name column spacing.
    const int whoTop = content.top() + (content.height() - nameHeight - 2 - subHeight) / 2;
    // Clamped so that a crowded line gives an empty name box, not a negative width.
    const QRect who(left, whoTop, std::max(0, right - left), nameHeight);
    drawText(p, who, m_fonts.name, palette.textPrimary, row.name);
    // The subline box starts 2 px under the name box and is resized from the name's height to the
    // subline's.
    drawText(p, who.translated(0, nameHeight + 2).adjusted(0, 0, 0, subHeight - nameHeight),
             m_fonts.subline, palette.textSecondary, row.subline);
}

// The pill from `left`; returns where it ends.
int FeedRowDelegate::paintPill(QPainter &p, int left, const QRect &line,
                               const TodaysFeedModel::Row &row) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    // Only a sale that owes gets rose; debt payments are always teal.
    const bool rose = row.invoice && row.owes;
    const QColor text = rose ? palette.danger : palette.success;
    const QColor fill = rose ? palette.dangerSoft : palette.successSoft;
    const QSize size = m_pills.value(row.pill);
    const int width = size.width();
    const int height = size.height();
    const QRectF pill(left, middle(line, height), width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(pill, 10, 10);
    p.setPen(text);
    p.setFont(m_fonts.pill);
    p.drawText(pill, Qt::AlignCenter | Qt::TextForceRightToLeft, row.pill);
    return left + width;
}

void FeedRowDelegate::paintDetails(QPainter &p, const QRect &box, const Invoice &invoice) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.surfaceHigh);
    p.drawRoundedRect(QRectF(box), 12, 12);
    // Only the top padding is applied; the rows are placed from the top and the box's height
    // already came from detailsHeight.
    const QRect inner = box.adjusted(kDetailsPaddingX, kDetailsPaddingY, -kDetailsPaddingX, 0);
    int top = inner.top();
    for (const TodaysFeedModel::DetailLine &line : TodaysFeedModel::detailLinesOf(invoice)) {
        const QRect at(inner.left(), top, inner.width(), m_detailLine);
        const int amountWidth = textWidth(m_fonts.detail, line.amount);
        // The item text gets the width to the right of the amount and its gap; the amount is drawn
        // at the box's left end.
        drawText(p, at.adjusted(amountWidth + kGap, 0, 0, 0), m_fonts.detail, palette.textPrimary,
                 line.what);
        drawText(p, QRect(at.left() - 2, at.top(), amountWidth + 2, at.height()), m_fonts.detail,
                 palette.textSecondary, line.amount);
        top += m_detailLine + kDetailsSpacing;
    }
}

} // namespace zelvanor
