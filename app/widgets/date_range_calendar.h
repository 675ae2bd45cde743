#pragma once

#include <QCalendarWidget>
#include <QDate>

#include <optional>

namespace zelvanor {

// A month calendar in the Arabic locale that picks two days: the first click sets the first
// day, the next one on or after it the last day (one before it starts again from there), a
// third click starts a new range. The picked days and those between them are highlighted.
//
//   auto *calendar = new DateRangeCalendar(firstSelectable, lastSelectable);
//   calendar->setRange(first, last);
//   connect(calendar, &DateRangeCalendar::rangeChanged, ...);
class DateRangeCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    DateRangeCalendar(const QDate &minimum, const QDate &maximum, QWidget *parent = nullptr);

    void setRange(const QDate &first, const QDate &last);
    QDate firstDay() const { return m_first; }
    // Invalid until the second day is picked.
    QDate lastDay() const { return m_last; }
    bool hasRange() const { return m_first.isValid() && m_last.isValid(); }

    // The click rule on its own: the range after `day` is picked.
    static std::pair<QDate, QDate> afterPick(const QDate &first, const QDate &last,
                                             const QDate &day);

signals:
    void rangeChanged();

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void pick(QDate day);

    QDate m_first;
    QDate m_last;
};

} // namespace zelvanor
