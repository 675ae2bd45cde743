/*
 * Builds a right-to-left category picker with a caption, a combo box filled from
 * productCategories() and a hidden error label below it. Picking an item clears any shown error
 * and then emits chosenChanged. chosen() reads the selection back as an optional name, which is
 * empty while the placeholder shows.
 */
#include "app/screens/inventory/category_dropdown.h"

#include "app/screens/sales/product_categories.h"
#include "app/theme/app_theme.h"
#include "app/widgets/dialog_combo_box.h"
#include "app/widgets/ui_font.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zelvanor {

CategoryDropdown::CategoryDropdown(const std::optional<QString> &chosen, QWidget *parent)
    : QWidget(parent), m_combo(new DialogComboBox), m_error(new QLabel)
{
    const AppPalette &palette = AppTheme::of(this);
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(6);
    auto *label = new QLabel(QStringLiteral("التصنيف"));
    label->setFont(uiFont(label->font(), 12.5));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
    column->addWidget(label);
    column->addWidget(m_combo);
    column->addWidget(m_error);

    m_combo->setPlaceholderText(QStringLiteral("اختر تصنيف"));
    m_combo->addItems(productCategories());
    // A name that is not among the categories makes indexOf return -1, so the combo opens on its
    // placeholder, just as it does when no name is given.
    m_combo->setCurrentIndex(chosen ? int(productCategories().indexOf(*chosen)) : -1);
    m_error->setFont(uiFont(m_error->font(), 12));
    m_error->setStyleSheet(
        QStringLiteral("color: %1; padding: 0 12px;").arg(palette.danger.name()));
    m_error->hide();
    // Connected after the first index is set, so building the widget neither clears an error nor
    // emits chosenChanged.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
        setErrorText({});
        emit chosenChanged();
    });
}

std::optional<QString> CategoryDropdown::chosen() const
{
    if (m_combo->currentIndex() < 0)
        return std::nullopt;
    return m_combo->currentText();
}

void CategoryDropdown::setErrorText(const QString &message)
{
    m_error->setText(message);
    // An empty message hides the label, so it takes no room under the combo.
    m_error->setVisible(!message.isEmpty());
}

} // namespace zelvanor
