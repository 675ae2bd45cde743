/*
 * Builds a line edit for the customer card whose border uses the palette's danger colour, both at
 * rest and when focused, while the field is flagged in error. The style sheet is rebuilt only when
 * that flag actually changes.
 */
#include "app/screens/sales/customer_field.h"

#include "app/theme/app_style.h"
#include "app/theme/app_theme.h"

#include <QAction>

namespace zelvanor::sales {

CustomerField::CustomerField(const QIcon &icon, const QString &hint, bool numeric, QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(hint);
    alignToReadingStart(this);
    addAction(icon, QLineEdit::LeadingPosition);
    // Numeric fields ask the input method for a number keyboard.
    if (numeric)
        setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    restyle();
}

void CustomerField::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    restyle();
}

void CustomerField::showText(const QString &text)
{
    // setText puts the cursor at the end, so it is called only when the text differs, and the
    // caret stays put while the user types.
    if (this->text() != text)
        setText(text);
}

void CustomerField::restyle()
{
    const AppPalette &p = AppTheme::of(this);
    // HexArgb keeps the alpha channel of the border and focus colours, while the background and
    // text use the plain name form.
    const QString edge = (m_error ? p.danger : p.border).name(QColor::HexArgb);
    const QString focus = (m_error ? p.danger : p.accent).name(QColor::HexArgb);
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: 10px; padding: 7px 8px; font-size: 13px; }"
                                 "QLineEdit:focus { border-color: %4; }")
                      .arg(p.surfaceHigh.name(), p.textPrimary.name(), edge, focus));
}

} // namespace zelvanor::sales
