/*
 * Builds the sales history page and keeps it in step with its SalesHistoryScreenState. The state's
 * changed signal triggers refresh, which rewrites both date buttons, the received card and the
 * list, and shows either the empty text or the list. The date buttons open the picker, whose
 * choice goes back into the state, and the today button resets the range. The state is a member,
 * so it lives and dies with the screen.
 */
#include "app/screens/sales_history/sales_history_screen.h"

#include "app/screens/sales/sales_icons.h"
#include "app/screens/sales_history/calendar_icon.h"
#include "app/screens/sales_history/history_date_picker.h"
#include "app/screens/sales_history/history_list_view.h"
#include "app/theme/app_theme.h"
#include "app/widgets/date_text.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/number_text.h"
#include "app/widgets/page_margins.h"
#include "app/widgets/stat_card.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/ui_font.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zelvanor {

namespace {
// Below this width every section turns compact.
constexpr int kCompactWidth = 700;
} // namespace

SalesHistoryScreen::SalesHistoryScreen(QString storeId, SalesHistoryScreenState::Clock clock,
                                       QWidget *parent)
    : QWidget(parent), m_state(std::move(storeId), std::move(clock))
{
    setObjectName(QStringLiteral("salesHistory"));
    setLayoutDirection(Qt::RightToLeft);
    build();
    // Connecting before watch means no changed emitted while subscribing is missed; the direct
    // refresh after it fills the widgets even if nothing was emitted.
    connect(&m_state, &SalesHistoryScreenState::changed, this, &SalesHistoryScreen::refresh);
    m_state.watch();
    refresh();
}

SalesHistoryScreen::~SalesHistoryScreen() = default;

QPushButton *SalesHistoryScreen::dateButton(const QString &label)
{
    const AppPalette &palette = AppTheme::of(this);
    auto *b = new QPushButton(calendarIcon(palette.accent), label);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    b->setFont(uiFont(b->font(), 13.5, QFont::Bold));
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid "
                       "%3; border-radius: 12px; padding: 0 16px; }")
            .arg(palette.surfaceHigh.name(), palette.textPrimary.name(), palette.accent.name()));
    return b;
}

void SalesHistoryScreen::build()
{
    const AppPalette &palette = AppTheme::of(this);
    // The labels start empty; refresh writes the dates into them.
    m_fromButton = dateButton(QString());
    m_toButton = dateButton(QString());
    connect(m_fromButton, &QPushButton::clicked, this, [this] { pickDate(true); });
    connect(m_toButton, &QPushButton::clicked, this, [this] { pickDate(false); });
    m_todayButton = new QPushButton(QStringLiteral("اليوم"));
    m_todayButton->setCursor(Qt::PointingHandCursor);
    m_todayButton->setMinimumHeight(44);
    m_todayButton->setFont(uiFont(m_todayButton->font(), 13.5, QFont::Bold));
    m_todayButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: "
                                                "%1; border: none; padding: 0 12px; }")
                                     .arg(palette.accent.name()));
    // The state emits changed, so the page redraws through refresh without a direct call here.
    connect(m_todayButton, &QPushButton::clicked, this, [this] { m_state.selectToday(); });
    m_receivedCard = new StatCard(QStringLiteral("المبلغ المستلم بالفترة"), 0, currencySuffix(),
                                  true, sales::salesIcon(sales::SalesIcon::money), 0);

    auto *controls = new QWidget;
    auto *flow = new FlowLayout(10, controls);
    flow->addWidget(m_fromButton);
    flow->addWidget(m_toButton);
    flow->addWidget(m_todayButton);
    flow->addWidget(m_receivedCard);

    m_empty = new QLabel(QStringLiteral("ما أكو عمليات بهذي الفترة"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(uiFont(m_empty->font(), 14));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
    m_list = new HistoryListView;
    // The stack holds the empty text and the list; refresh shows exactly one of them.
    m_body = new QStackedWidget;
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    auto *card = new SurfaceCard;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 6, 1, 6);
    cardLayout->addWidget(m_body);

    m_pageLayout = new QVBoxLayout(this);
    m_pageLayout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    m_pageLayout->setSpacing(16);
    m_pageLayout->addWidget(controls);
    // Stretch 1 gives the card all the height the controls leave.
    m_pageLayout->addWidget(card, 1);
}

void SalesHistoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The margin is recomputed on every resize: a 650-pixel-wide page gets pageMargin(true), an
    // 800-pixel one pageMargin(false).
    const int margin = pageMargin(event->size().width() < kCompactWidth);
    m_pageLayout->setContentsMargins(margin, margin, margin, margin);
}

void SalesHistoryScreen::refresh()
{
    // Only the date part goes through leftToRightRun; the prefix is joined in front of it.
    m_fromButton->setText(QStringLiteral("من: ") +
                          leftToRightRun(SalesHistoryScreenState::fmt(m_state.from())));
    m_toButton->setText(QStringLiteral("إلى: ") +
                        leftToRightRun(SalesHistoryScreenState::fmt(m_state.to())));
    m_receivedCard->setValue(m_state.received());
    const HistoryEntries &entries = m_state.entries();
    // setEntries takes its argument by value, so the model keeps its own HistoryEntries with its
    // own lists, and a later recompute in the state does not change what the view paints.
    m_list->historyModel().setEntries(entries);
    // The cast gives both branches of the conditional one pointer type.
    m_body->setCurrentWidget(entries.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

AppDialogFrame *SalesHistoryScreen::pickDate(bool from)
{
    // The QPointer lets the callback see that the screen is gone before a day is reported and then
    // do nothing.
    QPointer<SalesHistoryScreen> self(this);
    // The calendar opens on the end being edited and offers the days from firstSelectableDate up
    // to the state's tomorrow.
    return showHistoryDatePicker(this, from ? m_state.from() : m_state.to(),
                                 SalesHistoryScreenState::firstSelectableDate(),
                                 m_state.lastSelectableDate(), [self, from](QDate day) {
                                     if (!self)
                                         return;
                                     // pickFrom and pickTo move the other end when the range would
                                     // turn around and emit changed, which redraws the page
                                     // through refresh.
                                     if (from)
                                         self->m_state.pickFrom(day);
                                     else
                                         self->m_state.pickTo(day);
                                 });
}

} // namespace zelvanor
