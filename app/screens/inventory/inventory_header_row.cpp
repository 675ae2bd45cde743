/*
 * Paints the sortable column headers of the wide inventory table and turns mouse releases on them
 * into sort requests through onTap. Each column rectangle comes from
 * InventoryRowDelegate::wideColumns, applied to the span of the watched rows widget. An event
 * filter on that widget repaints the header whenever it moves or resizes. showSort only stores the
 * field and direction; the arrow and the accent colour are derived from them at paint time.
 */
#include "app/screens/inventory/inventory_header_row.h"

#include "app/screens/inventory/inventory_row_delegate.h"
#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zelvanor {

namespace {

const QString kLabels[] = {QStringLiteral("المنتج"), QStringLiteral("التصنيف"),
                           QStringLiteral("الكمية"), QStringLiteral("السعر")};

} // namespace

InventoryHeaderRow::InventoryHeaderRow(std::function<void(InventorySortField)> onTap,
                                       QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setFixedHeight(46);
    setCursor(Qt::PointingHandCursor);
}

void InventoryHeaderRow::showSort(std::optional<InventorySortField> field, bool descending)
{
    m_field = field;
    m_descending = descending;
    update();
}

void InventoryHeaderRow::alignColumnsWith(QWidget *rows)
{
    // The previous rows widget stops reporting to this header, so at most one widget is watched at
    // a time.
    if (m_rows)
        m_rows->removeEventFilter(this);
    m_rows = rows;
    if (m_rows)
        m_rows->installEventFilter(this);
    update();
}

bool InventoryHeaderRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rows && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    return QWidget::eventFilter(watched, event);
}

QRect InventoryHeaderRow::columnsSpan() const
{
    // With no rows widget, or with rows in another window, the columns spread over this header's
    // full width.
    if (!m_rows || m_rows->window() != window())
        return rect();
    // Both points are mapped through the shared window, so the span starts at the rows' x offset
    // within this header and narrows with the viewport.
    const QPoint origin = mapFrom(window(), m_rows->mapTo(window(), QPoint(0, 0)));
    return QRect(origin.x(), 0, m_rows->width(), height());
}

QRect InventoryHeaderRow::columnRect(InventorySortField field) const
{
    return InventoryRowDelegate::wideColumns(columnsSpan()).at(int(field));
}

QString InventoryHeaderRow::columnText(InventorySortField field) const
{
    QString text = kLabels[int(field)];
    if (m_field == field)
        text += m_descending ? QStringLiteral(" ↓") : QStringLiteral(" ↑");
    return text;
}

void InventoryHeaderRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Fields 0 to 3 match both kLabels and the first four wideColumns rects; the menu column is
    // never tested, so a release there does nothing.
    for (int i = 0; i < 4; ++i) {
        if (columnRect(InventorySortField(i)).contains(event->position().toPoint())) {
            m_onTap(InventorySortField(i));
            return;
        }
    }
}

void InventoryHeaderRow::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card's rounded top corners stay visible above the header's background.
    QPainterPath shape;
    // The shape reaches 16 px below the widget, and clipping to rect() cuts off its lower corners,
    // so only the top corners come out rounded.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 15, 15);
    painter.setClipRect(rect());
    painter.fillPath(shape, palette.surfaceHigh);
    painter.setFont(uiFont(font(), 13, QFont::Bold));
    for (int i = 0; i < 4; ++i) {
        const auto field = InventorySortField(i);
        painter.setPen(m_field == field ? palette.accent : palette.textSecondary);
        painter.drawText(columnRect(field), Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                         columnText(field));
    }
}

} // namespace zelvanor
