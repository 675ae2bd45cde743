#include "app/widgets/calendar_look.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>

namespace zelvanor {

namespace {

QString calendarStyle(const AppPalette &palette)
{
    return QStringLiteral(
               "QCalendarWidget QWidget { alternate-background-color: %1; }"
               "QCalendarWidget QAbstractItemView { background: %1; color: %2; "
               "selection-background-color: %3; selection-color: %4; outline: none; }"
               "QCalendarWidget QAbstractItemView:disabled { color: %5; }"
               "QCalendarWidget QToolButton { color: %2; background: transparent; border: none; "
               "padding: 4px 8px; }"
               "QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
               "QCalendarWidget QSpinBox { background: %6; color: %2; }")
        .arg(palette.surface.name(), palette.textPrimary.name(), palette.accent.name(),
             palette.onAccent.name(), palette.textSecondary.darker(160).name(),
             palette.surfaceHigh.name());
}

} // namespace

void applyCalendarLook(QCalendarWidget *calendar, qreal textPixels)
{
    const AppPalette &palette = AppTheme::of(calendar);
    // Iraq: the month names the rest of the app writes (كانون الثاني, شباط, ...).
    calendar->setLocale(QLocale(QLocale::Arabic, QLocale::Iraq));
    calendar->setLayoutDirection(Qt::RightToLeft);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setGridVisible(false);
    calendar->setFont(uiFont(calendar->font(), textPixels));
    calendar->setStyleSheet(calendarStyle(palette));
    QTextCharFormat plain;
    plain.setForeground(palette.textPrimary);
    for (const Qt::DayOfWeek day : {Qt::Friday, Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(day, plain);
    // A column's least width is otherwise the widest glyph of the font and its fallbacks (an
    // Arabic ligature as wide as a word), which pushes days out of a dialog-sized calendar.
    if (auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview")))
        days->horizontalHeader()->setMinimumSectionSize(24);
}

} // namespace zelvanor
