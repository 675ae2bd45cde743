/*
 * A titled card whose stack holds an empty-state label at index 0 and the feed view at index 1.
 * setFeed hands the figures to the view and picks a page by whether the feed is empty. A tap on a
 * payment row reaches the card through the view's paymentTapped signal and opens the payment
 * dialog with copies of that customer's credit invoices.
 */
#include "app/screens/dashboard/todays_invoices_card.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/payment_info_dialog.h"
#include "app/screens/dashboard/todays_feed_view.h"
#include "app/theme/app_theme.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStackedWidget>

namespace zelvanor {

TodaysInvoicesCard::TodaysInvoicesCard(QWidget *parent)
    : TitledCard(dashboardIcon(DashboardIcon::document, AppTheme::of(parent).accent),
                 QStringLiteral("فواتير اليوم"), {}, parent),
      m_stack(new QStackedWidget), m_view(new TodaysFeedView)
{
    const AppPalette &palette = AppTheme::of(this);
    QLabel *empty = makeLabel(QStringLiteral("ما أكو فواتير اليوم لحد الآن"), 13.5, QFont::Normal,
                              palette.textSecondary);
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(60);
    m_stack->addWidget(empty);
    m_stack->addWidget(m_view);
    body()->addWidget(m_stack);
    // The row is looked up in the view's model at the moment of the tap, so it matches the
    // delivery then on screen.
    connect(m_view, &TodaysFeedView::paymentTapped, this, [this](int row) {
        const TodaysFeedModel &feed = m_view->feed();
        showPaymentInfo(this, *feed.row(row).payment, feed.creditInvoicesOf(row));
    });
    new RiseIn(this, 320, 400);
}

void TodaysInvoicesCard::setFeed(const DashboardFigures &figures)
{
    m_view->setFigures(figures);
    m_stack->setCurrentIndex(figures.feed.isEmpty() ? 0 : 1);
    // The view's fixed height may have changed, so the card asks its layout to measure it again.
    updateGeometry();
}

bool TodaysInvoicesCard::showsEmptyText() const
{
    return m_stack->currentIndex() == 0;
}

} // namespace zelvanor
