#include "app/screens/sales_history/history_date_picker.h"

#include "app/screens/sales_history/calendar_icon.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/ui_font.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTextCharFormat>
#include <QVBoxLayout>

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

AppDialogFrame *showHistoryDatePicker(QWidget *screen, const QDate &initial, const QDate &first,
                                      const QDate &last, std::function<void(QDate)> onPicked)
{
    const AppPalette &palette = AppTheme::of(screen);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("historyCalendar"));
    calendar->setLocale(QLocale(QLocale::Arabic));
    calendar->setLayoutDirection(Qt::RightToLeft);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The Arabic day names are long: one letter each keeps the seven columns in the card.
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setGridVisible(false);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(qBound(first, initial, last));
    calendar->setFont(uiFont(calendar->font(), 14));
    calendar->setStyleSheet(calendarStyle(palette));
    QTextCharFormat weekend;
    weekend.setForeground(palette.textPrimary);
    calendar->setWeekdayTextFormat(Qt::Friday, weekend);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setMinimumSize(400, 300);
    column->addWidget(calendar);

    auto *dialog = new AppDialogFrame(screen, calendarIcon(Qt::white),
                                      QStringLiteral("اختيار التاريخ"), body, 480);
    dialog->setObjectName(QStringLiteral("historyDatePicker"));
    auto pick = [dialog, onPicked = std::move(onPicked)](QDate day) {
        if (onPicked)
            onPicked(day);
        dialog->accept();
    };
    QObject::connect(calendar, &QCalendarWidget::clicked, dialog, pick);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, pick);
    dialog->open();
    return dialog;
}

QCalendarWidget *calendarOf(AppDialogFrame *picker)
{
    return picker ? picker->findChild<QCalendarWidget *>(QStringLiteral("historyCalendar"))
                  : nullptr;
}

} // namespace zelvanor
