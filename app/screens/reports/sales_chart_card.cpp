/*
 * Builds the sales chart card on top of LineChartCard, with a two-button toggle placed on the
 * card's title line. A tap only calls the owner's callback with the wanted mode. The card never
 * switches mode itself: the buttons change their look only when the owner calls show() again with
 * the new mode. show() restyles the toggle, draws the line in that mode's colour and sets the
 * labels under the points.
 */
#include "app/screens/reports/sales_chart_card.h"

#include "app/screens/reports/report_card.h"
#include "app/theme/app_theme.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zelvanor::reports {

namespace {

// Makes one toggle button with a bold 12.5 font, a pointing cursor and a 32 px minimum height. Its
// colours are left to styleToggle().
QPushButton *toggleButton(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(uiFont(button->font(), 12.5, QFont::Bold));
    button->setMinimumHeight(32);
    return button;
}

} // namespace

SalesChartCard::SalesChartCard(std::function<void(bool)> onToggle, QWidget *parent)
    : LineChartCard(QIcon(), QStringLiteral("حركة المبيعات"),
                    {AppTheme::of(parent).accent, 210, 100, false}, kReportCardLook, parent),
      m_onToggle(std::move(onToggle))
{
    auto *toggle = new QWidget(this);
    auto *buttons = new QHBoxLayout(toggle);
    buttons->setContentsMargins(3, 3, 3, 3);
    buttons->setSpacing(2);
    m_revenue = toggleButton(QStringLiteral("المبيعات"), toggle);
    m_profit = toggleButton(QStringLiteral("الأرباح"), toggle);
    buttons->addWidget(m_revenue);
    buttons->addWidget(m_profit);
    toggle->setObjectName(QStringLiteral("chartToggle"));
    // The object name ties the rule's background and rounding to the toggle strip itself, so the
    // buttons inside do not pick it up.
    toggle->setStyleSheet(QStringLiteral("#chartToggle { background: %1; border-radius: 10px; }")
                              .arg(styleSheetColour(AppTheme::of(this).surfaceHigh)));
    addToTitleLine(toggle);
    // The revenue button asks for false and the profit button for true. Nothing is redrawn here;
    // the highlight follows the next show().
    connect(m_revenue, &QPushButton::clicked, this, [this] { m_onToggle(false); });
    connect(m_profit, &QPushButton::clicked, this, [this] { m_onToggle(true); });
}

void SalesChartCard::styleToggle(bool showsProfit)
{
    const AppPalette &p = AppTheme::of(this);
    const QString on = QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                      "border-radius: 8px; padding: 0 14px; }")
                           .arg(styleSheetColour(p.accent), styleSheetColour(p.onAccent));
    const QString off = QStringLiteral("QPushButton { background: transparent; color: %1; "
                                       "border: none; border-radius: 8px; padding: 0 14px; }")
                            .arg(styleSheetColour(p.textSecondary));
    // Exactly one button gets the accent fill: the profit button in profit mode, otherwise the
    // revenue button.
    m_revenue->setStyleSheet(showsProfit ? off : on);
    m_profit->setStyleSheet(showsProfit ? on : off);
}

void SalesChartCard::show(const QList<double> &values, const QList<QString> &labels,
                          bool showsProfit, const QString &key)
{
    styleToggle(showsProfit);
    const AppPalette &p = AppTheme::of(this);
    // A profit line is drawn in the success colour and a revenue line in the accent, so the line's
    // colour matches the highlighted button.
    LineChartCard::draw(values, showsProfit ? p.success : p.accent, key);
    setPointLabels(labels);
}

} // namespace zelvanor::reports
