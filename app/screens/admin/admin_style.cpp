/*
 * Builds the shared controls of the admin screens: flat square icon buttons, a close icon placed
 * in a dialog frame's title row, and BusyButton. The close icon is an icon button that closes its
 * own dialog when clicked. BusyButton styles itself from one of four looks. It keeps its label so
 * that setBusy can blank the text while busy and restore it afterwards. It re-centres its child
 * spinner on every busy change and every resize.
 */
#include "app/screens/admin/admin_style.h"

#include "app/screens/admin/admin_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace zelvanor {

QToolButton *makeIconButton(const QIcon &icon, const QString &toolTip, int side, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon);
    // The icon is a little over half the side, using integer division: the default side of 34
    // gives a 19 px icon, and the close icon's 30 gives 17 px.
    button->setIconSize(QSize(side / 2 + 2, side / 2 + 2));
    button->setFixedSize(side, side);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    // The button shows no text, so the tooltip also serves as its accessible name.
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton *addCloseIcon(AppDialogFrame *frame)
{
    auto *close = makeIconButton(adminIcon(AdminIcon::close, AppTheme::of(frame).textSecondary),
                                 QStringLiteral("إغلاق"), 30);
    close->setObjectName(QStringLiteral("closeIcon"));
    // The button is both sender and context, so the connection lives exactly as long as the
    // button, and closeDialog is handed the button itself.
    QObject::connect(close, &QToolButton::clicked, close, [close] { closeDialog(close); });
    frame->addTitleAction(close);
    return close;
}

// The spinner is a child of the button with a stroke of 2, so it draws over the button face and
// moves with it.
BusyButton::BusyButton(const QString &label, Look look, int spinnerSide, QWidget *parent)
    : QPushButton(label, parent), m_label(label),
      m_spinner(new CircularProgress(this, spinnerSide, 2))
{
    const AppPalette &p = AppTheme::of(this);
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
    setCursor(Qt::PointingHandCursor);
    setFont(uiFont(font(), 14, QFont::Bold));
    // Only primary and danger are filled; outlined and dangerOutlined get a transparent face with
    // a border. Both danger looks take the danger colour, and the other two take the accent
    // colour.
    const bool filled = look == Look::primary || look == Look::danger;
    const QColor main =
        (look == Look::danger || look == Look::dangerOutlined) ? p.danger : p.accent;
    QColor faded = main;
    // A filled button that is disabled shows its main colour at 45% opacity.
    faded.setAlphaF(0.45);
    if (filled) {
        setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                     "border-radius: 12px; padding: 11px 16px; }"
                                     "QPushButton:hover { background: %3; }"
                                     "QPushButton:disabled { background: %4; color: %5; }")
                          .arg(styleSheetColour(main), styleSheetColour(p.onAccent),
                               styleSheetColour(main.lighter(110)), styleSheetColour(faded),
                               styleSheetColour(QColor(255, 255, 255, 150))));
    } else {
        const QColor text = look == Look::dangerOutlined ? p.danger : p.textPrimary;
        // The outlined border is drawn at half opacity: the danger colour for dangerOutlined, the
        // secondary text colour for outlined.
        QColor border = look == Look::dangerOutlined ? p.danger : p.textSecondary;
        border.setAlphaF(0.5);
        setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; "
                                     "border: 1px solid %2; border-radius: 12px; "
                                     "padding: 11px 16px; }"
                                     "QPushButton:hover { background: %3; }"
                                     "QPushButton:disabled { color: %4; }")
                          .arg(styleSheetColour(text), styleSheetColour(border),
                               styleSheetColour(p.surfaceHigh), styleSheetColour(p.textSecondary)));
    }
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    // The text is cleared so that only the spinner shows, and m_label brings it back when busy
    // ends.
    setText(busy ? QString() : m_label);
    m_spinner->setVisible(busy);
    placeSpinner();
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The spinner's position depends on the button's size, so it is re-centred after each resize.
    placeSpinner();
}

void BusyButton::placeSpinner()
{
    // Centres the spinner: on a 120×44 button a 16 px spinner goes to (52, 14).
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

} // namespace zelvanor
