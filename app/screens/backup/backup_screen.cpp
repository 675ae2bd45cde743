/*
 * Builds the backup section as a scrolling column: the backup card with its run button and error
 * line, the history view, and the support card. The widgets only display BackupScreenState.
 * runChanged refreshes the button's busy look and the error label; backupsChanged hands the
 * history view either the records or the loading state. The constructor connects both signals
 * before starting the watch, so a change the watch emits at once is not missed. It then calls
 * refreshHistory once for the case where nothing was emitted.
 */
#include "app/screens/backup/backup_screen.h"

#include "app/screens/backup/backup_history_view.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/panel_frame.h"
#include "app/widgets/progress_button.h"
#include "app/widgets/scrolling_column.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The support card's brand colour, used for its icon, border and, tinted, its fill and hover.
const QColor kWhatsappGreen = QColor(0x25, 0xD3, 0x66);

// A rounded tile of `fill` with an icon in its middle.
QWidget *iconTile(int side, qreal radius, const QColor &fill, const QIcon &icon, int iconSide)
{
    // The tile has a fixed square size; its layout centres the picture whatever the icon's size.
    auto *tile = new PanelFrame(fill, Qt::transparent, radius);
    tile->setFixedSize(side, side);
    auto *layout = new QHBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel;
    // The pixmap is taken once at iconSide by iconSide.
    picture->setPixmap(icon.pixmap(iconSide, iconSide));
    layout->addWidget(picture, 0, Qt::AlignCenter);
    return tile;
}

// The title and its line under it, taking the row's free width.
QVBoxLayout *addTexts(QHBoxLayout *row, const AppPalette &p, const QString &title, qreal titleSize,
                      const QString &text, qreal textSize, int gap)
{
    // Zero spacing makes the title-to-line gap exactly `gap` pixels.
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(makeLabel(title, titleSize, QFont::Bold, p.textPrimary));
    column->addSpacing(gap);
    QLabel *line = makeLabel(text, textSize, QFont::Normal, p.textSecondary);
    // Wrapping lets a long line grow the card's height instead of its width.
    line->setWordWrap(true);
    column->addWidget(line);
    // Stretch 1 gives the texts all free width, pushing the button to the row's far end.
    row->addLayout(column, 1);
    // The column is returned so the caller can append more under the texts, as the backup card
    // does with its error label.
    return column;
}

} // namespace

BackupScreen::BackupScreen(QString storeId, QWidget *parent)
    : QWidget(parent), m_state(std::move(storeId))
{
    setObjectName(QStringLiteral("backupScreen"));
    // Right to left: each row's icon tile sits at the right and its button at the left.
    setLayoutDirection(Qt::RightToLeft);
    QVBoxLayout *page = addScrollingColumn(this, 26, 20);
    buildBackupCard(page);
    m_history = new BackupHistoryView;
    page->addWidget(m_history);
    buildSupportCard(page);

    connect(&m_state, &BackupScreenState::runChanged, this, &BackupScreen::refreshRun);
    connect(&m_state, &BackupScreenState::backupsChanged, this, &BackupScreen::refreshHistory);
    // Live for the screen's lifetime: runs made on another device show too.
    m_state.watchBackups();
    refreshHistory();
}

BackupScreen::~BackupScreen() = default;

void BackupScreen::buildBackupCard(QVBoxLayout *page)
{
    const AppPalette &p = AppTheme::of(this);
    auto *card = new PanelFrame(p.surface, p.border, 16);
    page->addWidget(card);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(26, 26, 26, 26);
    row->setSpacing(16);
    row->addWidget(
        iconTile(52, 14, p.successSoft, shellIcon(QStringLiteral("cloud"), p.success, 24), 24));
    QVBoxLayout *texts =
        addTexts(row, p, QStringLiteral("النسخ الاحتياطي"), 16,
                 QStringLiteral("اضغط الزر حتى تاخذ نسخة فورية من بيانات محلك"), 13, 4);
    // Starts empty and hidden; refreshRun gives it text and shows it only after a failed run.
    m_runError = makeLabel(QString(), 12.5, QFont::Normal, p.danger);
    m_runError->setObjectName(QStringLiteral("runError"));
    m_runError->setWordWrap(true);
    m_runError->hide();
    texts->addSpacing(6);
    texts->addWidget(m_runError);

    // The second text is what ProgressButton shows while busy; setBusy in refreshRun switches
    // between the two.
    m_runButton =
        new ProgressButton(lineIcon(LineIcon::backup, p.onAccent, 16),
                           QStringLiteral("نسخ احتياطي الآن"), QStringLiteral("جاري الحفظ..."),
                           p.onAccent, {.icon = 16, .spinner = 15, .height = 44, .font = 14});
    m_runButton->setObjectName(QStringLiteral("runBackup"));
    // The accent at 55% opacity is the disabled background in the stylesheet below.
    QColor faded = p.accent;
    faded.setAlphaF(0.55);
    m_runButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none;"
                                              " border-radius: 10px; }"
                                              "QPushButton:hover { background: %2; }"
                                              "QPushButton:disabled { background: %3; }")
                                   .arg(styleSheetColour(p.accent),
                                        styleSheetColour(p.accent.lighter(110)),
                                        styleSheetColour(faded)));
    // Clicks go through runBackup, which adds the success toast on top of the state's own
    // reporting.
    connect(m_runButton, &QPushButton::clicked, this, &BackupScreen::runBackup);
    row->addWidget(m_runButton, 0, Qt::AlignVCenter);
}

void BackupScreen::buildSupportCard(QVBoxLayout *page)
{
    const AppPalette &p = AppTheme::of(this);
    auto *card = new PanelFrame(p.surface, p.border, 16);
    page->addWidget(card);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(22, 22, 22, 22);
    row->setSpacing(14);
    // The green at 15% opacity fills the tile and is the button's hover background.
    QColor tint = kWhatsappGreen;
    tint.setAlphaF(0.15);
    row->addWidget(iconTile(46, 23, tint, lineIcon(LineIcon::headset, kWhatsappGreen, 22), 22));
    addTexts(row, p, QStringLiteral("تحتاج مساعدة؟"), 14.5,
             QStringLiteral("إذا عندك أي سؤال أو مشكلة، تواصل وياي مباشرة وراح أساعدك."), 12.5, 3);
    // The busy text is empty because this button is never set busy.
    auto *button = new ProgressButton(shellIcon(QStringLiteral("chat"), kWhatsappGreen, 15),
                                      QStringLiteral("تواصل معنا"), QString(), kWhatsappGreen,
                                      {.icon = 15, .spinner = 15, .height = 40, .font = 13.5});
    button->setObjectName(QStringLiteral("contactSupport"));
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent;"
                                         " border: 1px solid %1; border-radius: 10px; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(styleSheetColour(kWhatsappGreen), styleSheetColour(tint)));
    // The returned task is not awaited; contactSupport swallows its own errors.
    connect(button, &QPushButton::clicked, this, [this] { m_state.contactSupport(); });
    m_supportButton = button;
    row->addWidget(button, 0, Qt::AlignVCenter);
}

void BackupScreen::runBackup()
{
    // With this screen as the context, QCoro skips the callback if the screen is gone when the run
    // ends. Only recorded shows a toast. A failure reaches the screen as runError through
    // runChanged, and a click during a run is ignored and shows nothing.
    QCoro::connect(m_state.runBackup(), this, [this](BackupScreenState::RunResult result) {
        if (result == BackupScreenState::RunResult::recorded)
            showAppToast(this, BackupScreenState::kRecorded);
    });
}

void BackupScreen::refreshRun()
{
    m_runButton->setBusy(m_state.running());
    m_runError->setText(m_state.runError());
    // The label hides when the error is empty, which the state makes it at the start of each run.
    m_runError->setVisible(!m_state.runError().isEmpty());
}

void BackupScreen::refreshHistory()
{
    // Delivery turns false again on a stream error, which puts the history back to its spinner.
    if (m_state.backupsDelivered())
        m_history->showRecords(m_state.backups());
    else
        m_history->showLoading();
}

} // namespace zelvanor
