/*
 * Builds the reports page's period selector. A rounded bar holds one push button per entry of
 * kReportPeriods, and a calendar icon with a caption label sits beside it. Both go into a
 * FlowLayout, so the caption wraps under the bar when the width runs out. The constructor only
 * builds the widgets: show() must be called to colour the selected tab and set the caption.
 */
#include "app/screens/reports/period_tabs.h"

#include "app/screens/reports/report_card.h"
#include "app/screens/reports/reports_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvanor::reports {

PeriodTabs::PeriodTabs(std::function<void(ReportPeriod)> onTap, QWidget *parent) : QWidget(parent)
{
    const AppPalette &p = AppTheme::of(this);
    // This 12 px flow is the widget's own layout, which show() invalidates after the caption
    // changes.
    auto *flow = new FlowLayout(12, this);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("periodBar"));
    bar->setStyleSheet(QStringLiteral("#periodBar { background: %1; border: 1px solid %2; "
                                      "border-radius: 12px; }")
                           .arg(styleSheetColour(p.surface), styleSheetColour(p.border)));
    auto *tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(4, 4, 4, 4);
    tabs->setSpacing(4);
    // Buttons are appended in kReportPeriods order, which matches the enum's values, so
    // m_tabs[int(period)] in show() and tab() finds each period's button.
    for (ReportPeriod period : kReportPeriods) {
        auto *tab = new QPushButton(reportPeriodLabel(period), bar);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setMinimumHeight(36);
        tab->setFont(uiFont(tab->font(), 13, QFont::Bold));
        // Each button captures its own period by value, so a click reports that period to onTap
        // without reading any state.
        connect(tab, &QPushButton::clicked, this, [onTap, period] { onTap(period); });
        tabs->addWidget(tab);
        m_tabs.append(tab);
    }
    flow->addWidget(bar);

    auto *captionBox = new QWidget(this);
    auto *captionRow = new QHBoxLayout(captionBox);
    captionRow->setContentsMargins(4, 0, 4, 0);
    captionRow->setSpacing(8);
    auto *icon = new QLabel(captionBox);
    icon->setPixmap(reportsIcon(ReportsIcon::calendar, p.textSecondary, 18).pixmap(18, 18));
    captionRow->addWidget(icon);
    m_caption = reportLabel(QString(), p.textSecondary, 13.5, true, captionBox);
    captionRow->addWidget(m_caption);
    captionBox->setMinimumHeight(44);
    flow->addWidget(captionBox);
}

void PeriodTabs::show(ReportPeriod selected, const QString &caption)
{
    const AppPalette &p = AppTheme::of(this);
    for (ReportPeriod period : kReportPeriods) {
        const bool on = period == selected;
        // Every tab is restyled on each call: the selected one gets the accent background and
        // onAccent text, the rest are transparent with secondary text.
        m_tabs[int(period)]->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                           "border-radius: 9px; padding: 0 16px; }")
                .arg(on ? styleSheetColour(p.accent) : QStringLiteral("transparent"),
                     on ? styleSheetColour(p.onAccent) : styleSheetColour(p.textSecondary)));
    }
    m_caption->setText(caption);
    // The caption's width changed: the flow may need another line.
    if (layout())
        layout()->invalidate();
}

QString PeriodTabs::caption() const
{
    return m_caption->text();
}

} // namespace zelvanor::reports
