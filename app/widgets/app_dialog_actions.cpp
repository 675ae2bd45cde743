/*
 * A row of two buttons that closes a dialog form: a primary action and a cancel button. Both
 * buttons share one font, height and width. Clicks run the stored callbacks unless setBusy(true)
 * is in effect, and cancel falls back to closeDialog when no callback was given. A spinner is a
 * child of the primary button and is re-centred on it whenever the busy state or the row's size
 * changes. The colours come from the palette that AppTheme::of finds at construction.
 */
#include "app/widgets/app_dialog_actions.h"

#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zelvanor {

namespace {

// Takes the colour by value, so the caller's colour is left unchanged.
QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

} // namespace

AppDialogActions::AppDialogActions(const QString &primaryLabel, std::function<void()> onPrimary,
                                   std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_primaryLabel(primaryLabel), m_onPrimary(std::move(onPrimary)),
      m_onCancel(std::move(onCancel)), m_primary(new QPushButton(primaryLabel)),
      m_cancel(new QPushButton(QStringLiteral("إلغاء"))),
      m_spinner(new CircularProgress(m_primary, 16, 2))
{
    // Right to left, the first widget added sits at the right, so the primary button takes the
    // right side; equal stretch 1 gives both buttons the same width.
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_primary, 1);
    row->addWidget(m_cancel, 1);
    for (QPushButton *button : {m_primary, m_cancel}) {
        button->setFont(uiFont(button->font(), 14, QFont::Bold));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(46);
        // With autoDefault off, neither button becomes a dialog's default button just by taking
        // focus.
        button->setAutoDefault(false);
    }
    m_spinner->setColor(Qt::white);
    m_spinner->hide();

    connect(m_primary, &QPushButton::clicked, this, [this] {
        // The m_busy and empty-callback checks make a click do nothing while busy or when no
        // action was given.
        if (!m_busy && m_onPrimary)
            m_onPrimary();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_busy)
            return;
        if (m_onCancel)
            m_onCancel();
        else
            closeDialog(this);
    });
    restyle();
}

void AppDialogActions::setBusy(bool busy)
{
    m_busy = busy;
    m_primary->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    // The label is cleared while busy so the spinner has the button face to itself; afterwards the
    // label is restored from m_primaryLabel.
    m_primary->setText(busy ? QString() : m_primaryLabel);
    m_spinner->setVisible(busy);
    // The spinner is re-centred here as well as on resize, because it may be shown after the last
    // resize.
    placeSpinner();
}

void AppDialogActions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpinner();
}

void AppDialogActions::placeSpinner()
{
    const QSize size = m_spinner->size();
    // The coordinates are in the primary button's frame, since the spinner is its child.
    m_spinner->move((m_primary->width() - size.width()) / 2,
                    (m_primary->height() - size.height()) / 2);
}

void AppDialogActions::restyle()
{
    const AppPalette &p = AppTheme::of(this);
    // The primary button is filled with the accent and uses onAccent text. Hover uses
    // lighter(110), which is 10% brighter. When disabled, as in the busy state, it keeps the text
    // colour on a 55% opaque accent.
    m_primary->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                       "border-radius: 12px; padding: 12px 16px; }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:disabled { background: %4; color: %2; }")
            .arg(styleSheetColour(p.accent), styleSheetColour(p.onAccent),
                 styleSheetColour(p.accent.lighter(110)), styleSheetColour(withAlpha(p.accent, 0.55))));
    // The cancel button is transparent, with a faint outline of textSecondary at 45% alpha; when
    // disabled, both its text and its border dim.
    m_cancel->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; "
                       "border-radius: 12px; padding: 12px 16px; }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:disabled { color: %4; border-color: %5; }")
            .arg(styleSheetColour(p.textPrimary), styleSheetColour(withAlpha(p.textSecondary, 0.45)),
                 styleSheetColour(p.surfaceHigh), styleSheetColour(p.textSecondary),
                 styleSheetColour(withAlpha(p.textSecondary, 0.2))));
}

} // namespace zelvanor
