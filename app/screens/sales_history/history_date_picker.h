#pragma once

#include <QDate>

#include <functional>

class QCalendarWidget;
class QWidget;

namespace zelvanor {

class AppDialogFrame;

// The calendar of a date button, in the application's Arabic locale, offering only the days
// from `first` to `last`. A tap on a day (or Return) hands it to `onPicked` and closes; a tap
// outside or Escape closes without a choice.
AppDialogFrame *showHistoryDatePicker(QWidget *screen, const QDate &initial, const QDate &first,
                                      const QDate &last, std::function<void(QDate)> onPicked);

// The calendar inside an open picker.
QCalendarWidget *calendarOf(AppDialogFrame *picker);

} // namespace zelvanor
