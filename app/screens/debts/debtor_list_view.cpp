/*
 * Holds the debtors in a flat list model and shows them in a list view whose rows
 * DebtorRowDelegate paints. A left-button release on a row becomes a payment, reminder or details
 * request, depending on which of the row's button rectangles holds the point. The view and the
 * delegate both take those rectangles from the delegate's static functions, using the view's
 * compact flag, so the buttons that are drawn and the ones that can be hit stay in the same place.
 */
#include "app/screens/debts/debtor_list_view.h"

#include "app/screens/debts/debtor_row_delegate.h"
#include "app/screens/debts/debts_screen_state.h"

#include <QMouseEvent>

namespace zelvanor {

void DebtorListModel::setDebtors(QList<Customer> debtors)
{
    // The reset around the swap tells attached views to drop every index into the old list.
    beginResetModel();
    m_debtors = std::move(debtors);
    endResetModel();
}

int DebtorListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_debtors.size());
}

QVariant DebtorListModel::data(const QModelIndex &index, int role) const
{
    // Only the name is given as display text; the delegate reads the whole Customer straight from
    // the model.
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_debtors.at(index.row()).name;
}

DebtorListView::DebtorListView(QWidget *parent)
    : RisingListView(&DebtsScreenState::entranceDelayMs, parent)
{
    setObjectName(QStringLiteral("debtorList"));
    setModel(&m_model);
    setItemDelegate(new DebtorRowDelegate(this));
}

void DebtorListView::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // Uniform sizes are measured once: tell the view the rows changed height.
    doItemsLayout();
    viewport()->update();
}

QRect DebtorListView::payButtonRect(int row) const
{
    return DebtorRowDelegate::payButtonRect(visualRect(m_model.index(row)), m_compact);
}

QRect DebtorListView::reminderButtonRect(int row) const
{
    // With no phone the rectangle is empty and contains no point, so a tap there falls through to
    // the details request.
    if (m_model.debtor(row).phone.isEmpty())
        return {};
    return DebtorRowDelegate::reminderButtonRect(visualRect(m_model.index(row)), m_compact);
}

void DebtorListView::mouseReleaseEvent(QMouseEvent *event)
{
    RisingListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return;
    // A copy: the list may be replaced while a dialog is open.
    const Customer debtor = m_model.debtor(index.row());
    // The payment button is tested first, then the reminder; any other point on the row asks for
    // the details.
    if (payButtonRect(index.row()).contains(position))
        emit paymentRequested(debtor);
    else if (reminderButtonRect(index.row()).contains(position))
        emit reminderRequested(debtor);
    else
        emit detailsRequested(debtor);
}

} // namespace zelvanor
