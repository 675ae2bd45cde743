/*
 * Shows the debts page: a loading indicator until DebtsScreenState has data, then two stat cards
 * above either an empty note or the debtor list. The state owns the data, and its changed signal
 * drives refresh(). refresh() fills the cards and the list model and serves a pending focus
 * request by opening that debtor's payment dialog. Row taps go to openDetails, openPayment and
 * sendReminder, which open dialogs over this screen or pass a reminder to WhatsApp. resizeEvent
 * switches the list and the page margins to their compact form below kCompactWidth.
 */
#include "app/screens/debts/debts_screen.h"

#include "app/screens/admin/admin_icons.h"
#include "app/screens/debts/debtor_list_view.h"
#include "app/screens/debts/debts_dialogs.h"
#include "app/screens/shell/focus_request.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/number_text.h"
#include "app/widgets/page_margins.h"
#include "app/widgets/stat_card.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/ui_font.h"
#include "app/widgets/whatsapp_link.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// Both cards get the same fixed width so the flow layout places and wraps them as equal tiles.
constexpr int kCardWidth = 260;

// Hands the reminder to WhatsApp; what happens when it cannot be opened is the link's own
// handling.
QCoro::Task<void> sendDebtReminder(Customer debtor, QString storeName)
{
    try {
        co_await openWhatsapp(DebtsScreenState::reminderText(debtor, storeName), debtor.phone);
    } catch (const std::exception &) {
    }
}

} // namespace

DebtsScreen::DebtsScreen(QString storeId, QString storeName, FocusRequest *focusRequest,
                         QWidget *parent)
    : QWidget(parent), m_focusRequest(focusRequest),
      m_state(std::move(storeId), std::move(storeName))
{
    setObjectName(QStringLiteral("debts"));
    setLayoutDirection(Qt::RightToLeft);
    // The widgets must exist before refresh() runs, whether refresh is called directly or through
    // changed.
    build();
    connect(&m_state, &DebtsScreenState::changed, this, &DebtsScreen::refresh);
    m_state.watch();
    // Only changes made from now on count: an id already in the holder is not acted on.
    if (m_focusRequest)
        connect(m_focusRequest, &FocusRequest::changed, this, &DebtsScreen::onFocusRequested);
    // Shows the loading page, or the data if the state already has it.
    refresh();
}

DebtsScreen::~DebtsScreen() = default;

void DebtsScreen::build()
{
    const AppPalette &palette = AppTheme::of(this);
    // Both cards start at 0 until the first refresh with data.
    m_totalCard = new StatCard(QStringLiteral("إجمالي الديون"), 0, currencySuffix(), false,
                               shellIcon(QStringLiteral("wallet"), Qt::white));
    m_countCard = new StatCard(QStringLiteral("عدد الزبائن المدينين"), 0, QString(), true,
                               adminIcon(AdminIcon::people));
    m_totalCard->setFixedWidth(kCardWidth);
    m_countCard->setFixedWidth(kCardWidth);
    auto *cards = new QWidget;
    auto *flow = new FlowLayout(16, cards);
    flow->addWidget(m_totalCard);
    flow->addWidget(m_countCard);

    m_empty = new QLabel(QStringLiteral("لا توجد ديون حالياً"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(uiFont(m_empty->font(), 14));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
    m_list = new DebtorListView;
    connect(m_list, &DebtorListView::detailsRequested, this, &DebtsScreen::openDetails);
    connect(m_list, &DebtorListView::paymentRequested, this, &DebtsScreen::openPayment);
    connect(m_list, &DebtorListView::reminderRequested, this, &DebtsScreen::sendReminder);
    // The body shows the empty note or the list; refresh() picks by widget, not by index.
    m_body = new QStackedWidget;
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    auto *card = new SurfaceCard;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 6, 1, 6);
    cardLayout->addWidget(m_body);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(cards);
    column->addWidget(card, 1);

    // Index 0 is the loading indicator and 1 the content; isLoading() and refresh() depend on this
    // order.
    m_page = new QStackedWidget;
    m_page->addWidget(new AppLoading);
    m_page->addWidget(content);
    m_pageLayout = new QVBoxLayout(this);
    m_pageLayout->addWidget(m_page);
    applyMargins();
}

void DebtsScreen::applyMargins()
{
    const int margin = pageMargin(m_compact);
    m_pageLayout->setContentsMargins(margin, margin, margin, margin);
}

bool DebtsScreen::isLoading() const
{
    return m_page->currentIndex() == 0;
}

void DebtsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // For example, a width of 699 is compact and 700 is wide; setCompact does nothing when the
    // flag is unchanged.
    m_compact = event->size().width() < kCompactWidth;
    m_list->setCompact(m_compact);
    applyMargins();
}

void DebtsScreen::refresh()
{
    // Without data the loading page is shown and the list and cards keep whatever they held.
    if (!m_state.hasData()) {
        m_page->setCurrentIndex(0);
        return;
    }
    m_page->setCurrentIndex(1);
    m_totalCard->setValue(m_state.totalDebt());
    m_countCard->setValue(double(m_state.debtorCount()));
    m_list->debtorModel().setDebtors(m_state.debtors());
    // The cast gives both branches of the conditional the common type QWidget*.
    m_body->setCurrentWidget(m_state.debtors().isEmpty() ? static_cast<QWidget *>(m_empty)
                                                         : m_list);
    // takeFocusRequest clears the pending id, so each request opens at most one payment dialog,
    // even if refresh() runs again.
    if (auto focus = m_state.takeFocusRequest()) {
        // After this frame, as a tap would.
        QTimer::singleShot(0, this, [this, debtor = focus->debtor] {
            // The holder is cleared even when the id matched no debtor, and in that case no dialog
            // opens.
            if (m_focusRequest)
                m_focusRequest->clear();
            if (debtor)
                openPayment(*debtor);
        });
    }
}

void DebtsScreen::onFocusRequested()
{
    // A cleared holder yields no id, which the state ignores.
    m_state.onFocusRequested(m_focusRequest->value());
}

void DebtsScreen::openDetails(const Customer &debtor)
{
    // The invoices are taken from the state at the moment of the tap; the dialog does not follow
    // later changes.
    showDebtDetailsDialog(this, m_state.storeId(), debtor, m_state.creditInvoicesOf(debtor));
}

void DebtsScreen::openPayment(const Customer &debtor)
{
    showPaymentDialog(this, m_state.storeId(), debtor);
}

void DebtsScreen::sendReminder(const Customer &debtor)
{
    sendDebtReminder(debtor, m_state.storeName());
}

} // namespace zelvanor
