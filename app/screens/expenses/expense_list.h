#pragma once

#include "app/models/expense.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

namespace zelvanor {

// The month's expenses as rows of a list model; the row's record under ExpenseListModel::record.
class ExpenseListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    static constexpr int record = Qt::UserRole + 1;

    void setExpenses(QList<Expense> expenses);
    const QList<Expense> &expenses() const { return m_expenses; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Expense> m_expenses;
};

// One expense: the rose category tile, the title and its detail line, the amount and the
// delete icon, which asks through deleteRequested.
class ExpenseRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 66;

    // Where the delete icon of a row lying in `row` is drawn.
    static QRect deleteRect(const QRect &row, Qt::LayoutDirection direction);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void deleteRequested(const Expense &expense);
};

// All rows at their full height inside the page's own scrolling; only the rows in view paint.
class ExpenseListView : public QListView
{
    Q_OBJECT
public:
    explicit ExpenseListView(QWidget *parent = nullptr);

    ExpenseListModel *expenseModel() const { return m_model; }
    void setExpenses(QList<Expense> expenses);

signals:
    void deleteRequested(const Expense &expense);

private:
    ExpenseListModel *m_model;
};

} // namespace zelvanor
