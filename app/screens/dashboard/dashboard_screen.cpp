#include "app/screens/dashboard/dashboard_screen.h"

#include "app/screens/dashboard/dashboard_body.h"
#include "app/services/store_data_service.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/thin_scroll_area.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace zelvanor {

namespace {

// A pointer to one of the service's const watch members. It lets watchInto serve all five lists
// with one body.
template<class Record>
using Watch = Subscription (StoreDataService::*)(RecordListHandler<Record>, ListErrorHandler) const;

// One live list into its slot: a delivery fills it, a failure empties it until the next one.
template<class Record>
Subscription watchInto(const StoreDataService &service, Watch<Record> watch,
                       std::optional<QList<Record>> &slot, const std::function<void()> &changed)
{
    // The handlers hold a reference to the slot, a member of the screen, so they must not be
    // called after the screen is gone.
    return (service.*watch)(
        [&slot, changed](const QList<Record> &list) {
            slot = list;
            changed();
        },
        [&slot, changed](const std::exception &) {
            // An empty slot makes refresh fall back to the loading page until the list is
            // delivered again.
            slot.reset();
            changed();
        });
}

} // namespace

DashboardScreen::DashboardScreen(QString storeId, bool isManager, OnNavigate onNavigate,
                                 QWidget *parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_isManager(isManager),
      m_onNavigate(std::move(onNavigate)), m_clock([] { return QDateTime::currentDateTime(); }),
      m_stack(new QStackedWidget), m_scroll(new QScrollArea), m_content(new QWidget)
{
    setObjectName(QStringLiteral("dashboard"));
    setLayoutDirection(Qt::RightToLeft);
    // Page 0 is the loading indicator and page 1 the scroll area; loading() and refresh rely on
    // these indices.
    m_stack->addWidget(new AppLoading);
    makeThinScrollArea(m_scroll, 8, 6);
    m_content->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(m_content);
    // Only the vertical margins come from the layout; refresh centres the body with stretches on
    // both sides.
    centre->setContentsMargins(0, kMargin, 0, kMargin);
    centre->setSpacing(0);
    m_scroll->setWidget(m_content);
    m_stack->addWidget(m_scroll);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_stack);
    listen();
}

DashboardScreen::~DashboardScreen() = default;

void DashboardScreen::listen()
{
    // If a watch throws partway, the subscriptions made before it stay in m_watches.
    try {
        const StoreDataService service(m_storeId);
        const auto changed = [this] { scheduleRefresh(); };
        m_watches.push_back(
            watchInto(service, &StoreDataService::watchInvoices, m_invoices, changed));
        m_watches.push_back(
            watchInto(service, &StoreDataService::watchProducts, m_products, changed));
        m_watches.push_back(
            watchInto(service, &StoreDataService::watchCustomers, m_customers, changed));
        m_watches.push_back(
            watchInto(service, &StoreDataService::watchPayments, m_payments, changed));
        m_watches.push_back(
            watchInto(service, &StoreDataService::watchExpenses, m_expenses, changed));
    } catch (const std::exception &) {
        // No database to listen to: the screen stays on its loading indicator.
    }
}

void DashboardScreen::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // Recomputes with the new "now" so that day boundaries move with it.
    scheduleRefresh();
}

bool DashboardScreen::loading() const
{
    return m_stack->currentIndex() == 0;
}

// Deliveries that come together (the five first lists, a sale that changes three of them) make
// one computation.
void DashboardScreen::scheduleRefresh()
{
    // At most one refresh is queued. The flag is cleared before refresh runs, so a delivery during
    // it queues another.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // A zero timeout runs after the events already pending, and the `this` context drops the call
    // if the screen has been destroyed.
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refresh();
    });
}

void DashboardScreen::refresh()
{
    // Until every list has arrived, or after any list fails, no figures are kept and the loading
    // page shows.
    if (!m_invoices || !m_products || !m_customers || !m_payments || !m_expenses) {
        m_figures.reset();
        m_stack->setCurrentIndex(0);
        return;
    }
    // The lists are copied into DashboardLists; QList copies share their data until one is
    // written.
    m_figures = DashboardFigures::compute(
        {*m_invoices, *m_products, *m_customers, *m_payments, *m_expenses}, m_clock());
    if (!m_body) {
        m_body = new DashboardBody(m_isManager, m_onNavigate);
        // Safe only because the constructor gave m_content a QHBoxLayout.
        auto *centre = static_cast<QHBoxLayout *>(m_content->layout());
        centre->addStretch(1);
        centre->addWidget(m_body);
        centre->addStretch(1);
        // Resize events can arrive before the body exists, so the widths are applied once when it
        // is created.
        applyWidths();
    }
    m_body->show(*m_figures);
    m_stack->setCurrentIndex(1);
    emit figuresShown();
}

void DashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidths();
}

// The column takes the width less the margins, at most 1320 px; a scroll bar, when shown,
// sits in the margin rather than narrowing the column.
void DashboardScreen::applyWidths()
{
    if (!m_body)
        return;
    // For example, at 1000 px the column is 1000 - 52 = 948; at 1500 px it is capped at 1320;
    // below 52 px it stays at 0.
    const int content = std::max(0, std::min(width() - 2 * kMargin, DashboardBody::kMaxWidth));
    m_body->setFixedWidth(content);
    m_body->setWidths(width(), content);
}

} // namespace zelvanor
