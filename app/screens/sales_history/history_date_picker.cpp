/*
 * Opens a dialog around a calendar limited to a range of days and reports the chosen day through a
 * callback. calendarOf finds that calendar again by its object name, so both functions depend on
 * the same name.
 */
#include "app/screens/sales_history/history_date_picker.h"

#include "app/screens/sales_history/calendar_icon.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/calendar_look.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace zelvanor {

AppDialogFrame *showHistoryDatePicker(QWidget *screen, const QDate &initial, const QDate &first,
                                      const QDate &last, std::function<void(QDate)> onPicked)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("historyCalendar"));
    applyCalendarLook(calendar);
    calendar->setDateRange(first, last);
    // qBound keeps the first selection inside first..last; an initial day before first selects
    // first.
    calendar->setSelectedDate(qBound(first, initial, last));
    calendar->setMinimumSize(400, 300);
    column->addWidget(calendar);

    auto *dialog = new AppDialogFrame(screen, calendarIcon(Qt::white),
                                      QStringLiteral("اختيار التاريخ"), body, 480);
    dialog->setObjectName(QStringLiteral("historyDatePicker"));
    // The callback runs before the dialog closes, and an empty callback is skipped, so the dialog
    // still closes.
    auto pick = [dialog, onPicked = std::move(onPicked)](QDate day) {
        if (onPicked)
            onPicked(day);
        dialog->accept();
    };
    // Both signals run the same pick, so a tap and Return behave alike; the dialog as context ends
    // the connections along with it.
    QObject::connect(calendar, &QCalendarWidget::clicked, dialog, pick);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, pick);
    dialog->open();
    return dialog;
}

QCalendarWidget *calendarOf(AppDialogFrame *picker)
{
    // A null picker gives null.
    return picker ? picker->findChild<QCalendarWidget *>(QStringLiteral("historyCalendar"))
                  : nullptr;
}

} // namespace zelvanor
