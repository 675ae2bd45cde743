#pragma once

#include "app/screens/sales_history/sales_history_screen_state.h"
#include "app/widgets/rising_list_view.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

namespace zelvanor {

// The history's entries for the view; only the rows on screen are ever painted.
class HistoryListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(HistoryEntries entries);
    const HistoryEntries &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    HistoryEntries m_entries;
};

// One row per sale or payment, not tappable: the icon tile, the title over the day and, at
// the end, the amount received in teal; a thin line above every row but the first.
class HistoryListView : public RisingListView
{
    Q_OBJECT
public:
    explicit HistoryListView(QWidget *parent = nullptr);

    HistoryListModel &historyModel() { return m_model; }

    static constexpr int kRowHeight = 68;

private:
    HistoryListModel m_model;
};

class HistoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HistoryRowDelegate(HistoryListView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    HistoryListView *m_view;
};

} // namespace zelvanor
