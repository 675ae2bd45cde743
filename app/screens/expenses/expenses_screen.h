#pragma once

#include "app/screens/expenses/expenses_screen_state.h"
#include "app/services/store_data_service.h"
#include "engine/subscription.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace zelvanor {

class AppDialogFrame;
class ExpenseCategoryCard;
class ExpenseListView;
class KpiCard;

// The expenses section: this month's figures, the split by category and the month's list, with
// adding and deleting expenses. Every figure comes from the live list each time it is drawn.
class ExpensesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ExpensesScreen(QString storeId, QWidget *parent = nullptr,
                            ExpensesScreenState::Clock clock = &QDateTime::currentDateTime);

    const ExpensesScreenState &state() const { return m_state; }
    // The figures as the page shows them now.
    const ExpenseFigures &shownFigures() const { return m_figures; }
    const QList<KpiCard *> &kpiCards() const { return m_cards; }
    ExpenseCategoryCard *categoryCard() const { return m_categoryCard; }
    ExpenseListView *list() const { return m_list; }
    QLabel *emptyLine() const { return m_empty; }
    QLabel *errorLine() const { return m_error; }
    QPushButton *addButton() const { return m_add; }
    QWidget *currentPage() const;

    AppDialogFrame *openAddDialog();
    AppDialogFrame *confirmDelete(const Expense &expense);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    const StoreDataService &service();
    void listen();
    QWidget *buildPage();
    QWidget *buildHeader();
    QWidget *buildKpiRow();
    QWidget *buildListCard();
    void refresh();
    void fitCards();

    QString m_storeId;
    std::optional<StoreDataService> m_service;
    ExpensesScreenState m_state;
    ExpenseFigures m_figures;
    Subscription m_expenses;

    QStackedWidget *m_pages = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_page = nullptr;
    QPushButton *m_add = nullptr;
    QList<KpiCard *> m_cards;
    ExpenseCategoryCard *m_categoryCard = nullptr;
    ExpenseListView *m_list = nullptr;
    QLabel *m_empty = nullptr;
};

} // namespace zelvanor
