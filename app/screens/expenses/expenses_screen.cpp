/*
 * Builds the expenses section and keeps it in step with a live watch of the store's expenses. A
 * stacked widget holds a loading indicator, an error label and the content page. refresh picks one
 * of them from the state's status; when the state is ready, it recomputes the figures at the
 * clock's time and pushes them into the five figure cards, the category card and the list. Each
 * list the watch delivers replaces the state's list and calls refresh, and a stream error switches
 * to the error label. The data service is created from the store id on first use and shared by the
 * watch and both dialogs.
 */
#include "app/screens/expenses/expenses_screen.h"

#include "app/screens/expenses/expense_category_card.h"
#include "app/screens/expenses/expense_dialogs.h"
#include "app/screens/expenses/expense_list.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/expense_categories.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/kpi_card.h"
#include "app/widgets/ledger_icons.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/number_text.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/scrolling_column.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/text_label.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

constexpr int kPadding = 26;
constexpr int kMaxContentWidth = 1320;

// How one figure card looks: its title, icon, the palette colour it uses and whether it shows
// money.
struct CardSpec
{
    QString title;
    LedgerIcon icon;
    // A pointer to an AppPalette member, so the actual colour is read from the current theme's
    // palette when the cards are built.
    QColor AppPalette::*colour;
    bool money;
};

// In order: today, the month, purchases, other expenses, the count.
QList<CardSpec> cardSpecs()
{
    // The purchases card takes the inventory category's label and icon, matching how figuresAt
    // computes purchases.
    const ExpenseCategory purchases = ExpenseCategory::inventory;
    return {
        {QStringLiteral("مصروفات اليوم"), LedgerIcon::today, &AppPalette::danger, true},
        {QStringLiteral("إجمالي المصروفات هذا الشهر"), LedgerIcon::calendarMonth,
         &AppPalette::accent, true},
        {expenseCategoryLabel(purchases), expenseCategoryIcon(purchases), &AppPalette::accent,
         true},
        {QStringLiteral("مصروفات أخرى"), LedgerIcon::receipt, &AppPalette::success, true},
        {QStringLiteral("عدد العمليات"), LedgerIcon::tag, &AppPalette::accent, false},
    };
}

} // namespace

ExpensesScreen::ExpensesScreen(QString storeId, QWidget *parent, ExpensesScreenState::Clock clock)
    : QWidget(parent), m_storeId(std::move(storeId)), m_state(std::move(clock))
{
    setObjectName(QStringLiteral("expenses"));
    // The whole section lays out right to left, which the list's mirrored geometry relies on.
    setLayoutDirection(Qt::RightToLeft);
    const AppPalette &p = AppTheme::of(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    outer->addWidget(m_pages);
    m_loading = new AppLoading;
    m_error = makeLabel(QStringLiteral("تعذر تحميل المصروفات، تأكد من الاتصال وحاول مرة ثانية"), 14,
                        QFont::Normal, p.textSecondary);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    // The loading indicator is added first, so it is the current page until refresh picks another.
    m_pages->addWidget(m_loading);
    m_pages->addWidget(m_error);
    m_pages->addWidget(buildPage());
    // The watch is started before the first refresh. Unless it delivers during listen, the state
    // is still loading and the loading page stays.
    listen();
    refresh();
}

const StoreDataService &ExpensesScreen::service()
{
    // The service is created on first use, from the store id.
    if (!m_service)
        m_service.emplace(m_storeId);
    return *m_service;
}

void ExpensesScreen::listen()
{
    try {
        // The subscription is stored in m_expenses. Both callbacks capture this and refresh the
        // screen.
        m_expenses = service().watchExpenses(
            [this](const QList<Expense> &expenses) {
                m_state.setExpenses(expenses);
                refresh();
            },
            [this](const std::exception &) {
                // An error clears the list and shows the error page; a later delivery makes the
                // state ready again.
                m_state.setFailed();
                refresh();
            });
    } catch (const std::exception &) {
        // No database to listen to: the page waits on its loading indicator.
    }
}

QWidget *ExpensesScreen::buildPage()
{
    m_page = new QWidget;
    // Padding 26, spacing 22 and a content width of at most 1320 px.
    QVBoxLayout *column = addScrollingColumn(m_page, kPadding, 22, kMaxContentWidth);
    column->addWidget(buildHeader());
    column->addWidget(buildKpiRow());
    m_categoryCard = new ExpenseCategoryCard;
    new RiseIn(m_categoryCard, 160);
    column->addWidget(m_categoryCard);
    column->addWidget(buildListCard());
    return m_page;
}

QWidget *ExpensesScreen::buildHeader()
{
    const AppPalette &p = AppTheme::of(this);
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(makeLabel(QStringLiteral("المصروفات"), 22, QFont::Bold, p.textPrimary));
    QLabel *line = makeLabel(QStringLiteral("كل الفلوس اللي تطلع من المحل -- شراء بضاعة وغيرها"),
                             13.5, QFont::Normal, p.textSecondary);
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);

    m_add =
        new QPushButton(lineIcon(LineIcon::plus, p.onAccent, 18), QStringLiteral("إضافة مصروف"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setMinimumHeight(44);
    m_add->setFont(uiFont(m_add->font(), 13.5, QFont::Bold));
    m_add->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                        "border-radius: 12px; padding: 0 18px; }")
                             .arg(p.accent.name(), p.onAccent.name()));
    // The returned dialog is not needed here.
    connect(m_add, &QPushButton::clicked, this, [this] { openAddDialog(); });
    row->addWidget(m_add, 0, Qt::AlignVCenter);
    return header;
}

QWidget *ExpensesScreen::buildKpiRow()
{
    const AppPalette &p = AppTheme::of(this);
    auto *row = new QWidget;
    auto *flow = new FlowLayout(16, row);
    int delay = 0;
    // The card order here must match the order of the values array in refresh.
    for (const CardSpec &spec : cardSpecs()) {
        KpiCardOptions o;
        o.title = spec.title;
        o.suffix = spec.money ? currencySuffix() : QString();
        // The count card shows a raw number with no currency suffix.
        o.rawNumber = !spec.money;
        const QColor colour = p.*spec.colour;
        o.icon = ledgerIcon(spec.icon, Qt::white);
        o.iconColor = colour;
        o.tint = tintOf(colour);
        o.delayMs = delay;
        // Each card's delay is 40 ms later than the one before: 0, 40, 80, 120, 160.
        delay += 40;
        auto *card = new KpiCard(o);
        // Starts at the normal width; fitCards adjusts it on each resize.
        card->setFixedWidth(ExpensesScreenState::kKpiCardWidth);
        m_cards.append(card);
        flow->addWidget(card);
    }
    return row;
}

QWidget *ExpensesScreen::buildListCard()
{
    const AppPalette &p = AppTheme::of(this);
    auto *card = new SurfaceCard();
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 20, 0, 8);
    column->setSpacing(10);
    QLabel *title = makeLabel(QStringLiteral("عمليات هذا الشهر"), 15, QFont::Bold, p.textPrimary);
    title->setContentsMargins(22, 0, 22, 0);
    column->addWidget(title);
    m_empty =
        makeLabel(QStringLiteral("ماكو مصروفات هذا الشهر"), 13.5, QFont::Normal, p.textSecondary);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 18, 0, 24);
    // The empty label and the list are both added, and refresh shows exactly one of them.
    column->addWidget(m_empty);
    m_list = new ExpenseListView;
    connect(m_list, &ExpenseListView::deleteRequested, this,
            [this](const Expense &expense) { confirmDelete(expense); });
    column->addWidget(m_list);
    new RiseIn(card, 200);
    return card;
}

QWidget *ExpensesScreen::currentPage() const
{
    return m_pages->currentWidget();
}

void ExpensesScreen::refresh()
{
    // The loading and failed states return early, leaving the content page's widgets with their
    // last values.
    switch (m_state.status()) {
    case ExpensesScreenState::Status::loading:
        m_pages->setCurrentWidget(m_loading);
        return;
    case ExpensesScreenState::Status::failed:
        m_pages->setCurrentWidget(m_error);
        return;
    case ExpensesScreenState::Status::ready:
        break;
    }
    m_pages->setCurrentWidget(m_page);
    // Figures are recomputed on each refresh and kept in m_figures, so shownFigures matches what
    // is on screen.
    m_figures = m_state.figures();
    // Same order as cardSpecs: today, month, purchases, others, count.
    const double values[] = {m_figures.today, m_figures.month, m_figures.purchases,
                             m_figures.others, double(m_figures.count)};
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setValue(values[i]);
    m_categoryCard->setFigures(m_figures);
    m_empty->setVisible(m_figures.monthList.isEmpty());
    m_list->setVisible(!m_figures.monthList.isEmpty());
    m_list->setExpenses(m_figures.monthList);
}

void ExpensesScreen::fitCards()
{
    // For example, a 600 px screen is compact and gives 548 px cards; a 900 px screen gives 250.
    const int width = ExpensesScreenState::kpiCardWidth(this->width());
    for (KpiCard *card : std::as_const(m_cards))
        card->setFixedWidth(width);
}

void ExpensesScreen::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, then the card widths follow the new width.
    QWidget::resizeEvent(event);
    fitCards();
}

void ExpensesScreen::showEvent(QShowEvent *event)
{
    // Refreshing on show keeps the day and month figures current even with no new delivery.
    QWidget::showEvent(event);
    // A day or a month may have begun since the page was last drawn.
    if (m_state.status() == ExpensesScreenState::Status::ready)
        refresh();
}

// Returns the dialog so callers can reach it.
AppDialogFrame *ExpensesScreen::openAddDialog()
{
    return showAddExpenseDialog(this, service());
}

AppDialogFrame *ExpensesScreen::confirmDelete(const Expense &expense)
{
    return showDeleteExpenseDialog(this, service(), expense);
}

} // namespace zelvanor
