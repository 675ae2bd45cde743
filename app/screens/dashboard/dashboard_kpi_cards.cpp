/*
 * Builds the twelve figure cards from a table of specs and splits them into three KpiCardFlows by
 * index. show then writes each figure into the card at its Card index. The Card enum, the order of
 * the specs and the three mid() ranges must stay in step, so adding or moving a card means
 * changing all three. card() runs while m_all is still growing and uses its current size as the
 * index of the card being built.
 */
#include "app/screens/dashboard/dashboard_kpi_cards.h"

#include "app/screens/dashboard/dashboard_figures.h"
#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/kpi_card_flow.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_palette.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/kpi_card.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/number_text.h"

namespace zelvanor {

namespace {

// The cards in the table's order.
enum Card {
    lowStock,
    sales,
    received,
    netDebt,
    expenses,
    // card() compares this index with m_all.size() to decide whether a card can be locked.
    profit,
    invoiceCount,
    productCount,
    stockValue,
    debts,
    debtorCount,
    oldestDebt,
};

} // namespace

// One row of the card table, filled positionally, so a row lists fields in declaration order and
// may stop after color.
struct DashboardKpiCards::Spec
{
    QString title;
    bool count; // plain digits; else an amount in " د.ع"
    QString target;
    // Within each section the delay steps up from 0, so the cards appear in turn; the stock and
    // accounts sections start again at 0.
    int delayMs;
    QIcon icon;
    QColor color;
    std::optional<QString> hint = std::nullopt;
    std::optional<QColor> hintColor = std::nullopt;
    bool withChange = false;
};

DashboardKpiCards::DashboardKpiCards(bool isManager, OnNavigate onNavigate)
    : m_isManager(isManager), m_onNavigate(std::move(onNavigate))
{
    // Icons and tints are fixed at construction from the dark palette; only the net debt icon is
    // recoloured later, in show.
    const AppPalette p = AppPalette::dark();
    auto shell = [](const char *name, const QColor &c) {
        return shellIcon(QString::fromLatin1(name), c, 17);
    };
    auto own = [](DashboardIcon icon, const QColor &c) { return dashboardIcon(icon, c, 17); };
    const QList<Spec> specs = {
        {QStringLiteral("منتجات ناقصة"), true, SectionKey::inventory, 0, shell("box", p.danger),
         p.danger, QStringLiteral("تحتاج تعبئة ←"), p.success},
        {QStringLiteral("إجمالي مبيعات اليوم"), false, SectionKey::reports, 40,
         shell("cart", p.accent), p.accent, std::nullopt, std::nullopt, true},
        {QStringLiteral("المبلغ الواصل اليوم"), false, SectionKey::reports, 80,
         shell("payments", p.success), p.success},
        {QStringLiteral("صافي الديون اليوم"), false, SectionKey::debts, 120,
         shell("wallet", p.success), p.success, QStringLiteral("دين جديد ناقص المسدد ←"),
         p.textSecondary},
        {QStringLiteral("مصروفات اليوم"), false, SectionKey::expenses, 140,
         own(DashboardIcon::expenses, p.danger), p.danger},
        {QStringLiteral("صافي الربح اليومي"), false, SectionKey::reports, 160,
         own(DashboardIcon::trending, p.success), p.success, std::nullopt, std::nullopt, true},
        {QStringLiteral("عدد الفواتير"), true, SectionKey::salesHistory, 200,
         own(DashboardIcon::document, p.accent), p.accent},
        {QStringLiteral("عدد المنتجات"), true, SectionKey::inventory, 0, shell("box", p.accent),
         p.accent},
        {QStringLiteral("قيمة المخزون"), false, SectionKey::inventory, 40,
         shell("chart", p.success), p.success},
        {QStringLiteral("إجمالي الديون المستحقة"), false, SectionKey::debts, 0,
         shell("wallet", p.danger), p.danger},
        {QStringLiteral("عدد الزبائن المدينين"), true, SectionKey::debts, 40,
         own(DashboardIcon::people, p.danger), p.danger},
        {QStringLiteral("أقدم دين غير مسدد"), true, SectionKey::debts, 80,
         lineIcon(LineIcon::history, p.accent, 17), p.accent, QStringLiteral("يوم")},
    };
    for (const Spec &spec : specs)
        m_all.append(card(spec));
    // Quick look takes indices 0 to 6, stock 7 and 8, accounts 9 to 11.
    m_quickLook = new KpiCardFlow(m_all.mid(lowStock, 7));
    m_stock = new KpiCardFlow(m_all.mid(productCount, 2));
    m_accounts = new KpiCardFlow(m_all.mid(debts, 3));
}

KpiCard *DashboardKpiCards::card(const Spec &spec)
{
    KpiCardOptions o;
    o.title = spec.title;
    o.rawNumber = spec.count;
    // Counts show plain digits; amounts get the currency suffix.
    o.suffix = spec.count ? QString() : currencySuffix();
    o.icon = spec.icon;
    o.iconColor = spec.color;
    o.tint = tintOf(spec.color);
    o.hint = spec.hint;
    o.hintColor = spec.hintColor;
    if (spec.withChange)
        o.changePct = 0.0;
    o.delayMs = spec.delayMs;
    // Only the daily profit can be locked: an employee sees no profit and cannot open the
    // reports from it.
    o.locked = !m_isManager && m_all.size() == profit;
    // A locked card records an empty target and gets no tap handler.
    const QString target = o.locked ? QString() : spec.target;
    if (!o.locked) {
        o.onTap = [this, target] {
            // Checked at tap time, since the navigate callback may be empty.
            if (m_onNavigate)
                m_onNavigate(target, std::nullopt);
        };
    }
    // Appended once per card, so targets()[i] always belongs to cards()[i].
    m_targets.append(target);
    return new KpiCard(std::move(o));
}

QList<KpiCard *> DashboardKpiCards::cards() const
{
    return m_all;
}

void DashboardKpiCards::show(const DashboardFigures &f)
{
    const AppPalette p = AppPalette::dark();
    m_all[lowStock]->setValue(double(f.lowStockCount()));
    m_all[sales]->setValue(f.todaySales);
    m_all[sales]->setChangePct(f.salesChange);
    m_all[received]->setValue(f.receivedToday());
    m_all[netDebt]->setValue(f.netDebtToday());
    // Rose while more debt was given than paid back today, teal otherwise.
    const QColor debtColor = f.netDebtToday() > 0 ? p.danger : p.success;
    m_all[netDebt]->setIconColors(debtColor, tintOf(debtColor));
    m_all[expenses]->setValue(f.expensesToday);
    // The veil only blurs what lies under it: a locked card is given no figure to blur.
    const bool profitShown = !m_all[profit]->options().locked;
    m_all[profit]->setValue(profitShown ? f.todayProfit : 0);
    m_all[profit]->setChangePct(profitShown ? f.profitChange : 0);
    m_all[invoiceCount]->setValue(double(f.invoicesToday()));
    m_all[productCount]->setValue(double(f.productCount));
    m_all[stockValue]->setValue(f.stockValue);
    m_all[debts]->setValue(f.outstandingDebts);
    m_all[debtorCount]->setValue(double(f.debtorCount()));
    m_all[oldestDebt]->setValue(double(f.oldestUnpaidDebtDays));
}

} // namespace zelvanor
