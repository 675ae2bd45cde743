#pragma once

#include "app/models/customer.h"
#include "app/widgets/rising_list_view.h"

#include <QAbstractListModel>

namespace zelvanor {

// The debtors for the view; only the rows on screen are ever painted.
class DebtorListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setDebtors(QList<Customer> debtors);
    const Customer &debtor(int row) const { return m_debtors.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Customer> m_debtors;
};

// The debtors' rows, painted by DebtorRowDelegate in the wide or the compact layout; a tap on
// a row asks for its details, a tap on one of its buttons for a payment or a reminder.
class DebtorListView : public RisingListView
{
    Q_OBJECT
public:
    explicit DebtorListView(QWidget *parent = nullptr);

    DebtorListModel &debtorModel() { return m_model; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // Where a row's buttons lie, in viewport coordinates; the reminder's is empty without a
    // phone.
    QRect payButtonRect(int row) const;
    QRect reminderButtonRect(int row) const;

    static constexpr int kRowHeight = 84;
    static constexpr int kCompactRowHeight = 126;

signals:
    void detailsRequested(const zelvanor::Customer &debtor);
    void paymentRequested(const zelvanor::Customer &debtor);
    void reminderRequested(const zelvanor::Customer &debtor);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DebtorListModel m_model;
    bool m_compact = false;
};

} // namespace zelvanor
