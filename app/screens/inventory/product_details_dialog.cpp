/*
 * Builds and opens the read-only product details dialog. Each row from productDetailRows becomes a
 * label and a bold value, and the rows are stacked with no spacing between them. A close button
 * follows, and everything sits in an AppDialogFrame titled with the product's name. The rows are
 * computed once when the dialog opens, so the dialog keeps showing the product exactly as it was
 * passed in.
 */
#include "app/screens/inventory/inventory_dialogs.h"
#include "app/screens/inventory/product_details.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The stretch between label and value pushes them to opposite ends of the line. Rows flagged teal
// colour their value with the palette's success colour instead of the primary text colour.
QWidget *detailRow(const ProductDetailRow &row, const AppPalette &palette)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 8, 0, 8);
    auto *label = new QLabel(row.label);
    label->setFont(uiFont(label->font(), 13.5));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
    auto *value = new QLabel(row.value);
    value->setFont(uiFont(value->font(), 14, QFont::Bold));
    value->setStyleSheet(QStringLiteral("color: %1;")
                             .arg((row.teal ? palette.success : palette.textPrimary).name()));
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(value);
    return line;
}

} // namespace

AppDialogFrame *showProductDetailsDialog(QWidget *screen, const Product &product)
{
    const AppPalette &palette = AppTheme::of(screen);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const ProductDetailRow &row : productDetailRows(product))
        column->addWidget(detailRow(row, palette));
    column->addSpacing(16);
    auto *close = new QPushButton(QStringLiteral("إغلاق"));
    close->setMinimumHeight(46);
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(uiFont(close->font(), 14, QFont::Bold));
    close->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                        "border-radius: 12px; }")
                             .arg(palette.surfaceHigh.name(), palette.textPrimary.name()));
    // The button closes whatever dialog holds it through closeDialog. The connection's context is
    // the button itself, so the connection goes away with the button.
    QObject::connect(close, &QPushButton::clicked, close, [close] { closeDialog(close); });
    column->addWidget(close);

    auto *dialog = new AppDialogFrame(screen, lineIcon(LineIcon::inventory, Qt::white),
                                      product.name, body, 420);
    dialog->open();
    return dialog;
}

} // namespace zelvanor
