/*
 * A QCalendarWidget that keeps its own first and last day, beside its single selected date, and
 * paints every cell from them. A click goes through afterPick, which works only on the old ends
 * and the clicked day; then the cells repaint and rangeChanged is emitted. setRange sets both ends
 * from outside without emitting it.
 */
#include "app/widgets/date_range_calendar.h"

#include "app/theme/app_theme.h"
#include "app/widgets/calendar_look.h"

#include <QPainter>

namespace zelvanor {

DateRangeCalendar::DateRangeCalendar(const QDate &minimum, const QDate &maximum, QWidget *parent)
    : QCalendarWidget(parent)
{
    applyCalendarLook(this);
    setDateRange(minimum, maximum);
    // Only mouse clicks pick days; changing the selection with the keyboard leaves the range as it
    // is.
    connect(this, &QCalendarWidget::clicked, this, &DateRangeCalendar::pick);
}

void DateRangeCalendar::setRange(const QDate &first, const QDate &last)
{
    m_first = first;
    m_last = last;
    // The widget's own selection moves to the last day, or to the first when there is no last;
    // with no first day it is left as it is.
    if (first.isValid())
        setSelectedDate(last.isValid() ? last : first);
    updateCells();
}

std::pair<QDate, QDate> DateRangeCalendar::afterPick(const QDate &first, const QDate &last,
                                                     const QDate &day)
{
    // A new start when there is no first day, when a range is already complete, or when the day is
    // before the first. First 5th, click 3rd: first 3rd. First 5th, click 9th: 5th to 9th. Then
    // click 12th: 12th alone.
    if (!first.isValid() || last.isValid() || day < first)
        return {day, QDate()};
    return {first, day};
}

void DateRangeCalendar::pick(QDate day)
{
    const auto [first, last] = afterPick(m_first, m_last, day);
    m_first = first;
    m_last = last;
    updateCells();
    emit rangeChanged();
}

void DateRangeCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const AppPalette &p = AppTheme::of(this);
    const bool ends = date == m_first || date == m_last;
    // The band between the ends shows only when both ends are set; days strictly between them get
    // it.
    const bool between = hasRange() && date > m_first && date < m_last;
    // Days before the minimum, after the maximum, or from a neighbouring month are drawn in the
    // secondary colour.
    const bool outside =
        date < minimumDate() || date > maximumDate() || date.month() != monthShown();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, p.surface);
    if (between)
        painter->fillRect(rect.adjusted(0, 3, 0, -3), p.accentSoft);
    if (ends) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(p.accent);
        // The circle's side is the cell's shorter edge less 4, centred on the cell; the half-pixel
        // shift places it on pixel centres.
        const int side = qMin(rect.width(), rect.height()) - 4;
        painter->drawEllipse(QRectF(rect.center().x() - side / 2.0 + 0.5,
                                    rect.center().y() - side / 2.0 + 0.5, side, side));
    }
    painter->setPen(ends ? p.onAccent : outside ? p.textSecondary : p.textPrimary);
    // The day number uses the widget's locale, so its digits follow that locale.
    painter->drawText(rect, Qt::AlignCenter, locale().toString(date.day()));
    painter->restore();
}

} // namespace zelvanor
