/*
 * A captioned line edit for dialog forms, with an error message under it. The caption, the edit
 * and the message label stack in one column. An event filter on the edit catches focus changes,
 * and every change of focus or of the message restyles the edit's outline. validate() runs the
 * stored validator and routes its result through setErrorText. validateFields runs that over a set
 * of fields without stopping at the first failure.
 */
#include "app/widgets/app_dialog_field.h"

#include "app/theme/app_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

QLabel *makeLabel(const QString &text, qreal pixelSize, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setFont(uiFont(label->font(), pixelSize));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    // AlignAbsolute makes AlignRight mean the physical right edge, even in a right-to-left widget
    // where plain AlignRight would be mirrored.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

AppDialogField::AppDialogField(const QString &label, Validator validator, Options options,
                               QWidget *parent)
    : QWidget(parent), m_validator(std::move(validator)),
      m_label(makeLabel(label, 12.5, AppTheme::of(this).textSecondary)), m_edit(new QLineEdit),
      m_error(makeLabel(QString(), 12, AppTheme::of(this).danger))
{
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(0);
    column->addWidget(m_label);
    column->addSpacing(6);
    column->addWidget(m_edit);
    column->addWidget(m_error);
    // Taller than its content beside a field showing a message: the field stays at the top,
    // in line with its neighbour.
    column->addStretch(1);

    m_edit->setFont(uiFont(m_edit->font(), 14));
    alignToReadingStart(m_edit);
    // The numeric option only hints on-screen keyboards; typed characters are not restricted.
    m_edit->setInputMethodHints(options.numeric ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    if (options.obscure)
        m_edit->setEchoMode(QLineEdit::Password);
    // Focus changes on the edit reach eventFilter, which restyles the outline.
    m_edit->installEventFilter(this);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(12, 6, 12, 0);
    // The message label stays hidden until there is a message, so an error-free field gives it no
    // space.
    m_error->hide();
    restyle();
}

QString AppDialogField::text() const
{
    return m_edit->text();
}

void AppDialogField::setText(const QString &text)
{
    m_edit->setText(text);
}

QString AppDialogField::label() const
{
    return m_label->text();
}

bool AppDialogField::validate()
{
    // A field without a validator counts as valid: the message is nullopt, and any shown message
    // is cleared.
    const std::optional<QString> message = m_validator ? m_validator(m_edit->text()) : std::nullopt;
    setErrorText(message.value_or(QString()));
    return !message;
}

void AppDialogField::setErrorText(const QString &message)
{
    m_error->setText(message);
    // An empty message hides the label and, through restyle, drops the danger outline.
    m_error->setVisible(!message.isEmpty());
    restyle();
}

QString AppDialogField::errorText() const
{
    return m_error->text();
}

bool AppDialogField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        restyle();
    // The event passes on, so the edit still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void AppDialogField::restyle()
{
    const AppPalette &palette = AppTheme::of(this);
    // The outline follows this precedence: a shown message first, then focus, otherwise the plain
    // border.
    QColor outline = palette.border;
    if (!m_error->text().isEmpty())
        outline = palette.danger;
    else if (m_edit->hasFocus())
        outline = palette.accent;
    // QString::arg fills the lowest-numbered placeholder still left, so the chained calls fill %1
    // and %2, then %3, then %4 and %5, then %6. Focused, the border is 2 px with 10 px padding;
    // unfocused, it is 1 px with 11 px. Border plus padding stays 12 px, so the field's height
    // does not jump on focus.
    m_edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: %3px "
                       "solid %4; border-radius: 12px; padding: %6px 12px; "
                       "selection-background-color: %5; }")
            .arg(styleSheetColour(palette.surfaceHigh), styleSheetColour(palette.textPrimary))
            .arg(m_edit->hasFocus() ? 2 : 1)
            .arg(styleSheetColour(outline), styleSheetColour(palette.accent))
            .arg(m_edit->hasFocus() ? 10 : 11));
}

bool validateFields(std::initializer_list<AppDialogField *> fields)
{
    bool valid = true;
    // validate() sits before the &&, so every field runs and shows its message even after one has
    // failed.
    for (AppDialogField *field : fields)
        valid = field->validate() && valid;
    return valid;
}

} // namespace zelvanor
