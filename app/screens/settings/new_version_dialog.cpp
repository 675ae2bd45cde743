/*
 * Builds and opens the dialog that announces the state's pending update. It shows the version text
 * and two buttons: "تحميل الآن", which is enabled only when the update has a download address, and
 * "لاحقاً". Both button actions and the close handler reach the state through a QPointer, so they
 * do nothing once the state is gone. However the dialog ends, its finished signal calls
 * dismissUpdate(). That call clears the pending update and ends the busy check started by
 * SettingsScreenState::checkForUpdate().
 */
#include "app/screens/settings/new_version_dialog.h"

#include "app/screens/settings/settings_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/text_label.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// Makes one of the two equal-width dialog buttons: filled with the accent colour for the main
// action, or outlined for the secondary one.
QPushButton *dialogButton(const QString &label, bool filled, const AppPalette &p)
{
    auto *button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(uiFont(button->font(), 14, QFont::Bold));
    // Used only by the filled style's disabled state: the accent at 40% opacity, with text in
    // white at alpha 140 of 255.
    QColor faded = p.accent;
    faded.setAlphaF(0.4);
    if (filled) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                           " border-radius: 12px; padding: 11px 16px; }"
                           "QPushButton:hover { background: %3; }"
                           "QPushButton:disabled { background: %4; color: %5; }")
                .arg(styleSheetColour(p.accent), styleSheetColour(p.onAccent),
                     styleSheetColour(p.accent.lighter(110)), styleSheetColour(faded),
                     styleSheetColour(QColor(255, 255, 255, 140))));
    } else {
        // The outline uses the secondary text colour at half opacity so it stays lighter than the
        // label.
        QColor border = p.textSecondary;
        border.setAlphaF(0.5);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; color: %1;"
                           " border: 1px solid %2; border-radius: 12px; padding: 11px 16px; }"
                           "QPushButton:hover { background: %3; }")
                .arg(styleSheetColour(p.textPrimary), styleSheetColour(border),
                     styleSheetColour(p.surfaceHigh)));
    }
    return button;
}

} // namespace

AppDialogFrame *openNewVersionDialog(QWidget *screen, SettingsScreenState &state)
{
    const AppPalette &p = AppTheme::of(screen);
    // Without a pending update, a default UpdateInfo is used, so the text and the download
    // button's state come from its default fields.
    const UpdateInfo info = state.pendingUpdate().value_or(UpdateInfo{});
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("newVersion"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto *text = makeLabel(SettingsScreenState::newVersionText(info.latestVersion), 14,
                           QFont::Normal, p.textPrimary);
    text->setObjectName(QStringLiteral("newVersionText"));
    text->setWordWrap(true);
    column->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *download = dialogButton(QStringLiteral("تحميل الآن"), true, p);
    download->setObjectName(QStringLiteral("downloadNow"));
    // canDownload only checks that downloadUrl is non-empty; with no address the button shows the
    // disabled style from dialogButton.
    download->setEnabled(SettingsScreenState::canDownload(info));
    auto *later = dialogButton(QStringLiteral("لاحقاً"), false, p);
    later->setObjectName(QStringLiteral("later"));
    buttons->addWidget(download, 1);
    buttons->addWidget(later, 1);
    column->addLayout(buttons);

    // The lambdas may run after the settings state has been destroyed, so they hold a QPointer and
    // check it before each call.
    QPointer<SettingsScreenState> weak(&state);
    QObject::connect(download, &QPushButton::clicked, body, [weak] {
        // The task returned by openDownload() is not awaited, and nothing here closes the dialog,
        // so the user can still press "لاحقاً".
        if (weak)
            weak->openDownload(); // the dialog stays open either way
    });
    // "لاحقاً" only closes the dialog; clearing the pending update is left to the finished handler
    // below, which also covers every other way of closing it.
    QObject::connect(later, &QPushButton::clicked, body, [body] { closeDialog(body); });

    auto *frame = new AppDialogFrame(screen, lineIcon(LineIcon::update, Qt::white),
                                     QStringLiteral("أكو تحديث جديد"), body, 420);
    // The connection's context is the screen, so it is dropped with the screen; dismissUpdate()
    // does nothing if no update is pending.
    QObject::connect(frame, &QDialog::finished, screen, [weak] {
        if (weak)
            weak->dismissUpdate();
    });
    // open() shows the dialog without blocking, and the caller receives the frame right away.
    frame->open();
    return frame;
}

} // namespace zelvanor
