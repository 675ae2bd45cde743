/*
 * Lays out the dashboard as one right-to-left column: the hero, a new-sale button, then five
 * titled sections of cards. The KPI card flows belong to a DashboardKpiCards held by unique_ptr
 * and are only placed here; the other cards are created in the constructor. show pushes one
 * DashboardFigures snapshot to every card. setWidths gives the cards of all three KPI flows one
 * common width.
 */
#include "app/screens/dashboard/dashboard_body.h"

#include "app/screens/dashboard/dashboard_figures.h"
#include "app/screens/dashboard/dashboard_hero.h"
#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/dashboard_section_header.h"
#include "app/screens/dashboard/debtors_card.h"
#include "app/screens/dashboard/kpi_card_flow.h"
#include "app/screens/dashboard/low_stock_card.h"
#include "app/screens/dashboard/todays_invoices_card.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/card_pair.h"
#include "app/widgets/line_chart_card.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/payment_mix_card.h"
#include "app/widgets/top_products_card.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zelvanor {

namespace {

QPushButton *makeNewSaleButton(const AppPalette &palette, const QFont &base)
{
    auto *b = new QPushButton(lineIcon(LineIcon::plus, palette.onAccent, 18),
                              QStringLiteral("عملية بيع جديدة"));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    b->setFont(uiFont(base, 14, QFont::Bold));
    // The gradient runs from x 1 to x 0, so the accent sits at the right edge, where right-to-left
    // text starts, and accent2 at the left.
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: qlineargradient(x1:1, y1:0, x2:0, "
                       "y2:0, stop:0 %1, stop:1 %2); color: %3; border: none; "
                       "border-radius: 12px; padding: 0 20px; }")
            .arg(palette.accent.name(), palette.accent2.name(), palette.onAccent.name()));
    return b;
}

} // namespace

// The KPI cards receive m_onNavigate, the stored callback, not the moved-from onNavigate
// parameter.
DashboardBody::DashboardBody(bool isManager, OnNavigate onNavigate, QWidget *parent)
    : QWidget(parent), m_onNavigate(std::move(onNavigate)),
      m_kpis(std::make_unique<DashboardKpiCards>(isManager, m_onNavigate))
{
    setLayoutDirection(Qt::RightToLeft);
    const AppPalette &palette = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new DashboardHero);

    m_newSale = makeNewSaleButton(palette, font());
    // An empty callback makes the button do nothing. A click asks for the sales section with no
    // further target.
    connect(m_newSale, &QPushButton::clicked, this, [this] {
        if (m_onNavigate)
            m_onNavigate(SectionKey::sales, std::nullopt);
    });
    auto *buttonLine = new QHBoxLayout;
    // In the right-to-left line the stretch takes the right side, so the button sits at the left
    // end.
    buttonLine->addStretch(1);
    buttonLine->addWidget(m_newSale);
    column->addLayout(buttonLine);

    m_chart = new LineChartCard(dashboardIcon(DashboardIcon::trending, palette.accent),
                                QStringLiteral("حركة المبيعات - آخر 7 أيام"),
                                {palette.success, 180, 280, true});
    m_payments = new PaymentMixCard(QStringLiteral("طرق الدفع اليوم"));
    m_salesPair = new CardPair(m_chart, m_payments, 16, 10);
    m_topProducts = new TopProductsCard(QStringLiteral("أكثر المنتجات مبيعاً اليوم"),
                                        QStringLiteral("ما أكو مبيعات اليوم لحد الآن"));
    m_lowStock = new LowStockCard;
    m_debtors = new DebtorsCard;
    m_invoices = new TodaysInvoicesCard;

    // The lambda holds the palette by reference and is used only within this constructor.
    auto violet = [&palette](DashboardIcon icon) {
        return dashboardIcon(icon, palette.accent, 18);
    };
    // Each section receives a list of widgets; the KPI sections take their flow from m_kpis,
    // followed by a card made here.
    addSection(column, violet(DashboardIcon::bolt), QStringLiteral("نظرة سريعة"),
               {m_kpis->quickLook()});
    addSection(column, violet(DashboardIcon::trending), QStringLiteral("المبيعات"),
               {m_salesPair, m_topProducts});
    addSection(column, shellIcon(QStringLiteral("box"), palette.accent, 18),
               QStringLiteral("المخزون"), {m_kpis->stock(), m_lowStock});
    addSection(column, shellIcon(QStringLiteral("wallet"), palette.accent, 18),
               QStringLiteral("الحسابات"), {m_kpis->accounts(), m_debtors});
    addSection(column, lineIcon(LineIcon::history, palette.accent, 18),
               QStringLiteral("آخر العمليات"), {m_invoices});
    // The final stretch keeps the sections at the top when the body is taller than its content.
    column->addStretch(1);
}

DashboardBody::~DashboardBody() = default;

void DashboardBody::addSection(QVBoxLayout *column, const QIcon &icon, const QString &title,
                               const QList<QWidget *> &content)
{
    // Each section header gets 8 px on top of the column's 16 px spacing, separating sections more
    // than the cards within one.
    column->addSpacing(8);
    column->addWidget(new DashboardSectionHeader(icon, title));
    for (QWidget *part : content)
        column->addWidget(part);
}

void DashboardBody::setWidths(int dashboardWidth, int contentWidth)
{
    // One width for all three flows keeps KPI cards the same size across sections.
    const int cardWidth = KpiCardFlow::cardWidthFor(dashboardWidth, contentWidth);
    for (KpiCardFlow *flow : {m_kpis->quickLook(), m_kpis->stock(), m_kpis->accounts()})
        flow->setCardWidth(cardWidth);
}

void DashboardBody::show(const DashboardFigures &figures)
{
    // Each card takes only its own part of the snapshot, and the invoices card is handed the whole
    // snapshot.
    m_kpis->show(figures);
    m_chart->draw(figures.sevenDaySales);
    m_payments->setMix(figures.paymentMix);
    m_topProducts->setEntries(figures.topProducts, figures.topProductsScale);
    m_lowStock->setProducts(figures.lowStock);
    m_debtors->setDebtors(figures.debtors);
    m_invoices->setFeed(figures);
}

} // namespace zelvanor
