#include "app/widgets/dialog_combo_box.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QComboBox>

namespace zelvanor {

void styleDialogComboBox(QComboBox *combo)
{
    const AppPalette &palette = AppTheme::of(combo);
    combo->setFont(uiFont(combo->font(), 14));
    combo->setMinimumHeight(44);
    combo->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid "
                                        "rgba(255,255,255,0.08); border-radius: 12px; "
                                        "padding: 8px 12px; }")
                             .arg(palette.surfaceHigh.name(), palette.textPrimary.name()));
}

} // namespace zelvanor
