/*
 * Builds the custom-period picker: a DateRangeCalendar, a line showing the picked days and a
 * confirm button, inside a dialog frame. Confirm stores the days in a shared slot and accepts the
 * dialog. The dialog's finished signal then passes that slot to done when accepted, and nullopt
 * otherwise. open() returns at once, so the outcome reaches the caller only through done.
 */
#include "app/screens/reports/report_range_dialog.h"

#include "app/screens/reports/report_card.h"
#include "app/screens/reports/reports_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/date_range_calendar.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace zelvanor::reports {

// This is a named subclass so the confirm action can recognise its own dialog among the calendar's
// ancestors with dynamic_cast.
class ReportRangeDialog : public AppDialogFrame
{
public:
    using AppDialogFrame::AppDialogFrame;
};

namespace {

QString pickedText(const DateRangeCalendar &calendar)
{
    if (!calendar.firstDay().isValid())
        return QStringLiteral("اختر أول يوم ثم آخر يوم");
    // With only the first day picked, both ends show that day, as in 5/8/2026 — 5/8/2026.
    const QDate last = calendar.hasRange() ? calendar.lastDay() : calendar.firstDay();
    return shortDateText(calendar.firstDay()) + QStringLiteral(" — ") + shortDateText(last);
}

} // namespace

ReportRangeDialog *openReportRangeDialog(QWidget *context, const QDate &firstDay,
                                         const QDate &lastDay,
                                         const std::optional<PickedDays> &initial,
                                         std::function<void(std::optional<PickedDays>)> done)
{
    const AppPalette &p = AppTheme::of(context);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *calendar = new DateRangeCalendar(firstDay, lastDay, body);
    calendar->setObjectName(QStringLiteral("rangeCalendar"));
    if (initial)
        calendar->setRange(initial->first, initial->last);
    // Its own minimum counts every month name at full width, wider than the card: seven
    // columns of day numbers need far less.
    calendar->setMinimumSize(360, 280);
    column->addWidget(calendar);
    QLabel *picked = reportLabel(pickedText(*calendar), p.textSecondary, 13, true, body);
    picked->setAlignment(Qt::AlignCenter);
    column->addWidget(picked);

    // Shared by the confirm action and the finished handler. The handler reads it only for an
    // accepted result.
    auto chosen = std::make_shared<std::optional<PickedDays>>();
    auto *actions = new AppDialogActions(QStringLiteral("تأكيد"), [calendar, chosen] {
        const QDate first = calendar->firstDay();
        // A single picked day is a range of that day.
        *chosen = PickedDays{first, calendar->hasRange() ? calendar->lastDay() : first};
        // The body is handed to the dialog only after this action exists, so the dialog is found
        // at press time by walking up from the calendar.
        for (QWidget *w = calendar; w; w = w->parentWidget()) {
            if (auto *dialog = dynamic_cast<ReportRangeDialog *>(w)) {
                dialog->accept();
                return;
            }
        }
    });
    // The button is enabled only once a first day exists, so confirm never stores an invalid first
    // day. The rangeChanged handler keeps this in step.
    actions->primaryButton()->setEnabled(calendar->firstDay().isValid());
    column->addWidget(actions);
    // The connection is tied to body, so it ends when the body goes with the dialog.
    QObject::connect(calendar, &DateRangeCalendar::rangeChanged, body, [=] {
        picked->setText(pickedText(*calendar));
        actions->primaryButton()->setEnabled(calendar->firstDay().isValid());
    });

    auto *dialog = new ReportRangeDialog(context, reportsIcon(ReportsIcon::calendar, p.onAccent),
                                         QStringLiteral("فترة مخصصة"), body, 520);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [chosen, done = std::move(done)](int result) {
                         done(result == QDialog::Accepted ? *chosen : std::nullopt);
                     });
    dialog->open();
    return dialog;
}

} // namespace zelvanor::reports
