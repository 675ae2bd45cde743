#include "app/screens/inventory/inventory_header_row.h"

#include "app/screens/inventory/inventory_row_delegate.h"
#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QPainter>
#include <QPushButton>

namespace zelvanor {

namespace {

const QString kLabels[] = {QStringLiteral("المنتج"), QStringLiteral("التصنيف"),
                           QStringLiteral("الكمية"), QStringLiteral("السعر")};

} // namespace

InventoryHeaderRow::InventoryHeaderRow(std::function<void(InventorySortField)> onTap,
                                       QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(46);
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(kLabels[i], this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(uiFont(font(), 13, QFont::Bold));
        const auto field = InventorySortField(i);
        connect(button, &QPushButton::clicked, this, [onTap, field] { onTap(field); });
        m_buttons.append(button);
    }
    showSort(std::nullopt, true);
}

QPushButton *InventoryHeaderRow::button(InventorySortField field) const
{
    return m_buttons.at(int(field));
}

void InventoryHeaderRow::showSort(std::optional<InventorySortField> field, bool descending)
{
    const AppPalette &palette = AppTheme::of(this);
    for (int i = 0; i < 4; ++i) {
        const bool current = field && int(*field) == i;
        QString text = kLabels[i];
        if (current)
            text += descending ? QStringLiteral(" ↓") : QStringLiteral(" ↑");
        m_buttons[i]->setText(text);
        m_buttons[i]->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                           "text-align: right; padding: 0; }")
                .arg((current ? palette.accent : palette.textSecondary).name()));
    }
}

void InventoryHeaderRow::resizeEvent(QResizeEvent *)
{
    const QList<QRect> columns = InventoryRowDelegate::wideColumns(rect());
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setGeometry(columns[i]);
}

void InventoryHeaderRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::of(this).surfaceHigh);
}

} // namespace zelvanor
