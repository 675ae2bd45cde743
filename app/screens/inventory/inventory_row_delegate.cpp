/*
 * Paints each row of InventoryTableView from its model entry, either as a category header band or
 * as a product row, and gives one fixed row height per mode. Every paint is faded and shifted by
 * the view's entrance progress, and product rows also take the hover lift. wideColumns is a static
 * layout shared with the header row. In compact mode the name instead sits above a line of
 * category, quantity and price.
 */
#include "app/screens/inventory/inventory_row_delegate.h"

#include "app/screens/inventory/inventory_table.h"
#include "app/theme/app_theme.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/number_text.h"
#include "app/widgets/ui_font.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvanor {

namespace {

constexpr int kSidePadding = 18;
constexpr Qt::Alignment kStart = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;

} // namespace

InventoryRowDelegate::InventoryRowDelegate(InventoryTableView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

QSize InventoryRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Only the height depends on the mode; every entry in one mode gets the same height.
    return QSize(100, m_view->isCompact() ? InventoryTableView::kCompactRowHeight
                                          : InventoryTableView::kRowHeight);
}

QList<QRect> InventoryRowDelegate::wideColumns(const QRect &row)
{
    const QRect inner = row.adjusted(kSidePadding, 0, -kSidePadding, 0);
    // With a 1000 px row, inner is 964 px wide. If kMenuColumn is 60, flexible is 904, and the
    // weights, which sum to 50, give 397, 180, 144 and 180 px. Integer division leaves 3 px
    // between the price column and the menu column.
    const int flexible = inner.width() - InventoryTableView::kMenuColumn;
    const int weights[] = {22, 10, 8, 10};
    QList<QRect> columns;
    // Columns are laid from the right edge leftward to suit the right-to-left layout; the menu
    // column is pinned to the inner left edge.
    int right = inner.right() + 1;
    for (int weight : weights) {
        const int width = flexible * weight / 50;
        columns.append(QRect(right - width, row.top(), width, row.height()));
        right -= width;
    }
    columns.append(QRect(inner.left(), row.top(), InventoryTableView::kMenuColumn, row.height()));
    return columns;
}

void InventoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const int row = index.row();
    const InventoryEntry &entry = m_view->tableModel().entry(row);
    const qreal rise = m_view->entranceProgress(row);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // At entrance progress 0 the row is invisible and 12 px low; at 1 it is opaque and in place.
    painter->setOpacity(rise);
    painter->translate(0, (1 - rise) * 12);
    if (entry.isHeader)
        paintHeader(*painter, option.rect, entry.header);
    else
        paintProduct(*painter, option.rect, row);
    painter->restore();
}

void InventoryRowDelegate::paintHeader(QPainter &p, const QRect &rect, const QString &label) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    p.fillRect(rect, palette.surfaceHigh);
    p.setPen(palette.accent);
    p.setFont(uiFont(m_view->font(), 13.5, QFont::Bold));
    p.drawText(rect.adjusted(kSidePadding, 0, -kSidePadding, 0), kStart, label);
}

void InventoryRowDelegate::paintProduct(QPainter &p, const QRect &rect, int row) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    // Reached only for entries that are not headers, and those carry a product.
    const Product &product = *m_view->tableModel().entry(row).product;

    // The lift under the pointer: 1.03 about the centre with a soft shadow.
    if (const qreal lift = m_view->hoverProgress(row); lift > 0) {
        // At full hover (lift 1) the row scales to 1.03 and the shadow's alpha is 0.2 × 255 = 51.
        const qreal scale = 1 + 0.03 * lift;
        p.translate(rect.center());
        p.scale(scale, scale);
        p.translate(-rect.center());
        QPainterPath shape;
        // The shadow reaches 6 px lower than the card painted over it, so it shows below the
        // lifted card.
        shape.addRoundedRect(QRectF(rect).adjusted(2, 2, -2, 6), 12, 12);
        p.fillPath(shape, QColor(0, 0, 0, int(0.2 * 255 * lift)));
        QPainterPath card;
        card.addRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 12, 12);
        p.fillPath(card, palette.surface);
    }
    p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), palette.border);

    const QColor quantityColour = product.isLowOnStock() ? palette.danger : palette.success;
    const QString quantity = QString::number(product.quantity);
    const QString price = moneyText(product.price);
    const QFont regular = uiFont(m_view->font(), 13.5);
    const QFont bold = uiFont(m_view->font(), 14, QFont::Bold);

    auto drawQuantity = [&](const QRect &cell, Qt::Alignment align) {
        p.setPen(quantityColour);
        p.setFont(bold);
        QRect used;
        p.drawText(cell, align, quantity, &used);
        if (product.isLowOnStock()) {
            // Uses the rect that drawText actually filled, so the 16 px warning icon ends 4 px
            // left of the number whatever its width.
            const QRectF icon(used.left() - 20, used.center().y() - 8, 16, 16);
            paintLineIcon(p, LineIcon::warning, icon, palette.danger);
        }
    };

    if (!m_view->isCompact()) {
        const QList<QRect> c = wideColumns(rect);
        p.setPen(palette.textPrimary);
        p.setFont(bold);
        // Elided 12 px short of the column and drawn 6 px in from its left edge, so a long name
        // leaves a gap before the category column.
        p.drawText(c[0].adjusted(0, 0, -6, 0), kStart,
                   p.fontMetrics().elidedText(product.name, Qt::ElideRight, c[0].width() - 12));
        p.setFont(regular);
        p.setPen(palette.textSecondary);
        p.drawText(c[1], kStart, product.category);
        drawQuantity(c[2], kStart);
        p.setPen(palette.textPrimary);
        p.drawText(c[3], kStart, price);
    } else {
        const QRect inner = rect.adjusted(56, 8, -kSidePadding, -8);
        // The inner rect, 16 px shorter than the row, is split into two equal lines.
        const QRect top(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        const QRect bottom(inner.left(), top.bottom() + 1, inner.width(), inner.height() / 2);
        p.setPen(palette.textPrimary);
        p.setFont(bold);
        p.drawText(top, kStart,
                   p.fontMetrics().elidedText(product.name, Qt::ElideRight, top.width()));
        // Category, quantity and price on the second line, right to left.
        p.setFont(regular);
        int right = bottom.right();
        auto place = [&](const QString &text, const QColor &colour) {
            const int width = p.fontMetrics().horizontalAdvance(text);
            p.setPen(colour);
            p.drawText(QRect(right - width, bottom.top(), width, bottom.height()), kStart, text);
            // Each placed text moves the cursor left by its own width plus a 16 px gap.
            right -= width + 16;
        };
        if (!product.category.isEmpty())
            place(product.category, palette.textSecondary);
        const int quantityWidth = QFontMetrics(bold).horizontalAdvance(quantity);
        drawQuantity(QRect(right - quantityWidth, bottom.top(), quantityWidth, bottom.height()),
                     kStart);
        // The 24 px beyond the usual gap leaves room for the warning icon, which is drawn 20 px
        // left of a low quantity.
        right -= quantityWidth + (product.isLowOnStock() ? 40 : 16);
        place(price, palette.textPrimary);
    }
    paintLineIcon(p, LineIcon::moreVertical, m_view->menuButtonRect(rect).adjusted(8, 8, -8, -8),
                  palette.textSecondary);
}

} // namespace zelvanor
