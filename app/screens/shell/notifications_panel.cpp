/*
 * A floating frame, parented to the window and placed under an anchor widget, that lists
 * notifications. Each show call discards the previous rows and builds one row per notification, or
 * an empty-state label. It then fits its height, moves beside the anchor and raises itself.
 * Colours come from the anchor's theme palette. rowTexts collects the text of every label in the
 * panel, the heading included.
 */
#include "app/screens/shell/notifications_panel.h"

#include "app/theme/app_theme.h"
#include "app/widgets/pop_in.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// Builds a word-wrapped label with a pixel-sized font, its colour set through the palette's
// WindowText role; the given parent owns it.
QLabel *textLabel(const QString &text, int pixels, QFont::Weight weight, const QColor &colour,
                  QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixels);
    f.setWeight(weight);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setWordWrap(true);
    return label;
}

QColor toneColour(const QString &tone, const AppPalette &palette)
{
    // Any tone other than "danger" or "teal" falls back to the accent colour.
    if (tone == QLatin1String("danger"))
        return palette.danger;
    if (tone == QLatin1String("teal"))
        return palette.success;
    return palette.accent;
}

} // namespace

NotificationsPanel::NotificationsPanel(QWidget *anchor, QWidget *window)
    : QFrame(window), m_anchor(anchor), m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("notificationsPanel"));
    const AppPalette &palette = AppTheme::of(anchor);
    setFixedWidth(kWidth);
    setStyleSheet(QStringLiteral("#notificationsPanel { background: %1; border: 1px solid %2;"
                                 " border-radius: 16px; }")
                      .arg(palette.surface.name(), palette.border.name(QColor::HexArgb)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(
        textLabel(QStringLiteral("الإشعارات"), 15, QFont::ExtraBold, palette.textPrimary, this));
    m_rows->setSpacing(10);
    layout->addLayout(m_rows);
    new PopIn(this, 150);
}

void NotificationsPanel::show(const QList<TopBarNotification> &notifications)
{
    // Deletes both the row widget and the layout item; taking the item alone would leave the old
    // row widget alive as a child of the panel.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppPalette &palette = AppTheme::of(m_anchor);
    // The empty-state text is the only row when the list is empty, because the loop below then
    // adds nothing.
    if (notifications.isEmpty()) {
        m_rows->addWidget(textLabel(QStringLiteral("ما أكو إشعارات حالياً"), 13, QFont::Normal,
                                    palette.textSecondary, this));
    }
    for (const TopBarNotification &notification : notifications)
        m_rows->addWidget(buildRow(notification));
    // adjustSize refits the height to the new rows before place positions the panel; the width
    // stays fixed at kWidth.
    adjustSize();
    place();
    QFrame::show();
    // raise keeps the panel above sibling widgets that were created after it.
    raise();
}

QWidget *NotificationsPanel::buildRow(const TopBarNotification &notification)
{
    const AppPalette &palette = AppTheme::of(m_anchor);
    auto *row = new QWidget(this);
    // The object name carries the notification id, so a row can be located by it.
    row->setObjectName(QStringLiteral("notification_") + notification.id);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *dot = new QWidget(row);
    dot->setFixedSize(8, 8);
    // An 8-pixel square with a 4-pixel radius renders as a round dot in the tone colour.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                           .arg(toneColour(notification.tone, palette).name()));
    layout->addWidget(dot, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(notification.title, 13, QFont::Bold, palette.textPrimary, row));
    texts->addWidget(textLabel(notification.body, 12, QFont::Normal, palette.textSecondary, row));
    QColor dim = palette.textSecondary;
    // The time line uses the secondary text colour at 70% opacity.
    dim.setAlphaF(0.7);
    texts->addWidget(textLabel(notification.time, 11, QFont::Normal, dim, row));
    layout->addLayout(texts, 1);
    return row;
}

void NotificationsPanel::place()
{
    QWidget *window = parentWidget();
    const QPoint bell = m_anchor->mapTo(window, QPoint(0, 0));
    // 250 pixels before the bell and 46 below it, kept inside the window.
    const int x = std::clamp(bell.x() - 250, 8, std::max(8, window->width() - kWidth - 8));
    move(x, bell.y() + 46);
}

QStringList NotificationsPanel::rowTexts() const
{
    QStringList texts;
    // findChildren searches recursively, so the heading, the empty-state text and each row's
    // title, body and time are all included.
    for (const QLabel *label : findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace zelvanor
