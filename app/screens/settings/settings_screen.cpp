/*
 * Builds the settings page as three cards in one right-to-left scrolling column: the information
 * rows, the system card with the update button, and the developer card. All data and rules come
 * from the owned SettingsScreenState. The widgets only render that state, and two of the state's
 * signals push changes back into them. m_rows keeps each information row's label and value labels
 * in the same order as infoRows(), and both refreshWhatsapp() and shownRows() depend on that
 * order. The accessors expose the built widgets.
 */
#include "app/screens/settings/settings_screen.h"

#include "app/screens/settings/new_version_dialog.h"
#include "app/screens/settings/whatsapp_number_dialog.h"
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
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The green used for the WhatsApp contact button's text, icon and border.
const QColor kWhatsappGreen = QColor(0x25, 0xD3, 0x66);

// Returned by addCard so callers can fill the card and, where needed, keep its heading label.
struct Card
{
    QVBoxLayout *column; // the content under the title
    QLabel *title;
};

// A card on the surface colour with its title.
Card addCard(QVBoxLayout *page, const AppPalette &p, const QString &title)
{
    auto *card = new PanelFrame(p.surface, p.border, 16);
    page->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(22, 20, 22, 22);
    column->setSpacing(0);
    QLabel *heading = makeLabel(title, 16, QFont::Bold, p.textPrimary);
    column->addWidget(heading);
    column->addSpacing(14);
    return {column, heading};
}

// A 1-pixel line in the border colour. WA_StyledBackground is needed so a plain QWidget paints the
// style sheet's background.
QWidget *rule(const AppPalette &p)
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(styleSheetColour(p.border)));
    return line;
}

// Shows an icon as a fixed square pixmap of the given side, so the layout cannot stretch it.
QLabel *iconLabel(const QIcon &icon, int side)
{
    auto *label = new QLabel;
    label->setPixmap(icon.pixmap(side, side));
    label->setFixedSize(side, side);
    return label;
}

// The outlined style shared by the update and WhatsApp buttons; the border colour is passed in,
// and hover fills with surfaceHigh.
QString outlinedButtonSheet(const QColor &border, const AppPalette &p)
{
    return QStringLiteral("QPushButton { background: transparent; border: 1px solid %1;"
                          " border-radius: 12px; }"
                          "QPushButton:hover { background: %2; }")
        .arg(styleSheetColour(border), styleSheetColour(p.surfaceHigh));
}

// Phones and addresses read left to right, also inside a right-to-left row.
void setValueText(QLabel *label, const QString &value)
{
    label->setText(value);
    // QString::isRightToLeft() reports the direction of the text's first strong character. So an
    // Arabic value such as "غير مضاف" keeps the row's direction, while a digits-only number or "-"
    // is forced left to right.
    if (!value.isRightToLeft())
        writeLeftToRight(label);
}

// Removes U+202A (LEFT-TO-RIGHT EMBEDDING) and U+202C (POP DIRECTIONAL FORMATTING), so shownRows()
// reports the value without these invisible marks.
QString withoutDirectionMarks(QString text)
{
    return text.remove(QChar(0x202A)).remove(QChar(0x202C));
}

} // namespace

// The state is built from the user and store, together with the deployed developer contact given
// by its default argument.
SettingsScreen::SettingsScreen(AppUser user, Store store, QWidget *parent)
    : QWidget(parent), m_state(std::move(user), std::move(store))
{
    setObjectName(QStringLiteral("settingsScreen"));
    // Right to left makes labels sit on the right and values on the left in every row, with the
    // scroll column and cards following.
    setLayoutDirection(Qt::RightToLeft);
    QVBoxLayout *page = addScrollingColumn(this, 26, 20, kMaxColumnWidth);
    buildInfoCard(page);
    buildSystemCard(page);
    buildDeveloperCard(page);
    // The signals are connected after all three cards are built, because refreshWhatsapp and
    // refreshUpdateButton use m_rows and m_updateButton.
    connect(&m_state, &SettingsScreenState::whatsappChanged, this,
            &SettingsScreen::refreshWhatsapp);
    connect(&m_state, &SettingsScreenState::updateCheckChanged, this,
            &SettingsScreen::refreshUpdateButton);
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::buildInfoCard(QVBoxLayout *page)
{
    const AppPalette &p = AppTheme::of(this);
    // The card title depends on the role: a manager sees the shop's details and an employee sees
    // their own.
    const Card card = addCard(page, p, m_state.infoTitle());
    QVBoxLayout *column = card.column;
    m_infoTitle = card.title;
    m_infoTitle->setObjectName(QStringLiteral("infoTitle"));
    const QList<SettingsScreenState::InfoRow> rows = m_state.infoRows();
    // A rule goes between rows, never before the first: five manager rows produce four rules, and
    // two employee rows produce one.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(rule(p));
        column->addWidget(infoRow(rows[i]));
    }
}

// Builds one row with the label, a stretch, then the selectable value. A row marked editable also
// gets the pencil that opens the WhatsApp number dialog.
QWidget *SettingsScreen::infoRow(const SettingsScreenState::InfoRow &row)
{
    const AppPalette &p = AppTheme::of(this);
    auto *line = new QWidget;
    line->setMinimumHeight(46);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(6);
    QLabel *label = makeLabel(row.label, 13.5, QFont::Normal, p.textSecondary);
    layout->addWidget(label);
    layout->addStretch();
    // The value label is created empty and filled through setValueText so the direction rule
    // applies from the first text on.
    QLabel *value = makeLabel(QString(), 14, QFont::DemiBold, p.textPrimary);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setValueText(value, row.value);
    layout->addWidget(value);
    // Rows are appended in infoRows() order, so index i here matches infoRows()[i] in
    // refreshWhatsapp.
    m_rows.append(qMakePair(label, value));
    // Only the manager's WhatsApp row is editable, so for an employee m_editWhatsapp stays null.
    if (row.editable) {
        m_editWhatsapp = new QToolButton;
        m_editWhatsapp->setObjectName(QStringLiteral("editWhatsapp"));
        m_editWhatsapp->setIcon(lineIcon(LineIcon::edit, p.accent, 16));
        m_editWhatsapp->setIconSize(QSize(16, 16));
        m_editWhatsapp->setFixedSize(30, 30);
        m_editWhatsapp->setAutoRaise(true);
        m_editWhatsapp->setCursor(Qt::PointingHandCursor);
        m_editWhatsapp->setToolTip(QStringLiteral("تعديل"));
        m_editWhatsapp->setAccessibleName(QStringLiteral("تعديل"));
        connect(m_editWhatsapp, &QToolButton::clicked, this,
                [this] { openWhatsappNumberDialog(this, m_state); });
        layout->addWidget(m_editWhatsapp);
    }
    return line;
}

void SettingsScreen::buildSystemCard(QVBoxLayout *page)
{
    const AppPalette &p = AppTheme::of(this);
    // The system card keeps nothing from addCard except its column; the maintenance line is fixed
    // text with a tick icon.
    QVBoxLayout *column = addCard(page, p, QStringLiteral("النظام")).column;
    auto *status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(iconLabel(lineIcon(LineIcon::tick, p.success, 18), 18));
    status->addWidget(makeLabel(QStringLiteral("صيانة النظام: كل شي شغّال طبيعي"), 13.5,
                                QFont::Normal, p.textSecondary),
                      1);
    column->addLayout(status);
    column->addSpacing(16);
    // The ProgressButton has an idle and a busy text. refreshUpdateButton switches it to busy
    // while the state reports a running check.
    m_updateButton =
        new ProgressButton(lineIcon(LineIcon::update, p.textPrimary, 18),
                           QStringLiteral("التحقق من التحديثات"), QStringLiteral("جاري التحقق..."),
                           p.textPrimary, {.icon = 18, .spinner = 16, .height = 46, .font = 14});
    m_updateButton->setObjectName(QStringLiteral("checkForUpdate"));
    QColor border = p.textSecondary;
    // The outline is drawn in the secondary text colour at 45% opacity.
    border.setAlphaF(0.45);
    m_updateButton->setStyleSheet(outlinedButtonSheet(border, p));
    connect(m_updateButton, &QPushButton::clicked, this, &SettingsScreen::checkForUpdate);
    column->addWidget(m_updateButton);
}

void SettingsScreen::buildDeveloperCard(QVBoxLayout *page)
{
    const AppPalette &p = AppTheme::of(this);
    const DeveloperContact &developer = m_state.developer();
    QVBoxLayout *column = addCard(page, p, QStringLiteral("عن المطوّر")).column;

    auto *who = new QHBoxLayout;
    who->setSpacing(12);
    auto *tile = new PanelFrame(p.accentSoft, Qt::transparent, 12);
    tile->setFixedSize(46, 46);
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(iconLabel(lineIcon(LineIcon::code, p.accent, 22), 22), 0,
                          Qt::AlignCenter);
    who->addWidget(tile);
    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(makeLabel(developer.name, 15, QFont::Bold, p.textPrimary));
    names->addWidget(makeLabel(developer.title, 12.5, QFont::Normal, p.textSecondary));
    who->addLayout(names, 1);
    column->addLayout(who);
    column->addSpacing(14);

    QLabel *about = makeLabel(developer.about, 13, QFont::Normal, p.textSecondary);
    about->setWordWrap(true);
    column->addWidget(about);
    column->addSpacing(16);

    auto *contact = new QHBoxLayout;
    contact->setSpacing(12);
    // Given an empty busy text, this button is never set busy here. Its click starts
    // contactDeveloper without waiting for the result.
    auto *button = new ProgressButton(shellIcon(QStringLiteral("chat"), kWhatsappGreen, 16),
                                      QStringLiteral("تواصل واتساب"), QString(), kWhatsappGreen,
                                      {.icon = 16, .spinner = 15, .height = 42, .font = 13.5});
    button->setObjectName(QStringLiteral("contactDeveloper"));
    button->setStyleSheet(outlinedButtonSheet(kWhatsappGreen, p));
    // The returned task is not awaited; a failure to open WhatsApp is handled inside the state and
    // shows nothing.
    connect(button, &QPushButton::clicked, this, [this] { m_state.contactDeveloper(); });
    m_contactButton = button;
    contact->addWidget(button);
    QLabel *number = makeLabel(QString(), 13, QFont::Normal, p.textSecondary);
    // The developer's number is shown next to the button and follows the same direction rule as
    // the info values.
    setValueText(number, developer.whatsapp);
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contact->addWidget(number);
    contact->addStretch();
    column->addLayout(contact);
}

QList<QPair<QString, QString>> SettingsScreen::shownRows() const
{
    QList<QPair<QString, QString>> rows;
    // For each row this reads the label's current text and its value with direction marks removed,
    // in the order they appear on screen.
    for (const auto &[label, value] : m_rows)
        rows.append(qMakePair(label->text(), withoutDirectionMarks(value->text())));
    return rows;
}

void SettingsScreen::refreshWhatsapp()
{
    const QList<SettingsScreenState::InfoRow> rows = m_state.infoRows();
    // This refreshes every value, not only the WhatsApp one. Both sizes bound the loop, so neither
    // list is indexed past its end.
    for (qsizetype i = 0; i < rows.size() && i < m_rows.size(); ++i)
        setValueText(m_rows[i].second, rows[i].value);
}

// The button stays busy for the whole check and, when an update is found, until the new-version
// dialog is closed.
void SettingsScreen::refreshUpdateButton()
{
    m_updateButton->setBusy(m_state.checkingForUpdate());
}

void SettingsScreen::checkForUpdate()
{
    // The outcome is delivered to this screen as context, so if the screen is destroyed first the
    // callback does not run.
    QCoro::connect(m_state.checkForUpdate(), this,
                   [this](const SettingsScreenState::UpdateCheckOutcome &outcome) {
                       using Kind = SettingsScreenState::UpdateCheckOutcome::Kind;
                       // An available update opens the dialog. upToDate and failed show their
                       // toast texts, and ignored has an empty text, so a repeated click shows
                       // nothing.
                       if (outcome.kind == Kind::available)
                           openNewVersionDialog(this, m_state);
                       else if (!outcome.toastText().isEmpty())
                           showAppToast(this, outcome.toastText());
                   });
}

} // namespace zelvanor
