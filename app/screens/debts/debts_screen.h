#pragma once

#include "app/screens/debts/debts_screen_state.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QStackedWidget;

namespace zelvanor {

class DebtorListView;
class FocusRequest;
class StatCard;

// The debts section: the total owed and the number of debtors, the debtors' list with their
// details, payments and reminders, and the payment of a customer asked for through the focus
// holder.
class DebtsScreen : public QWidget
{
    Q_OBJECT
public:
    DebtsScreen(QString storeId, QString storeName, FocusRequest *focusRequest,
                QWidget *parent = nullptr);
    ~DebtsScreen() override;

    const DebtsScreenState &state() const { return m_state; }
    bool isCompact() const { return m_compact; }
    bool isLoading() const;
    DebtorListView *list() const { return m_list; }
    QLabel *emptyText() const { return m_empty; }
    StatCard *totalCard() const { return m_totalCard; }
    StatCard *countCard() const { return m_countCard; }

    // What a row's taps lead to.
    void openDetails(const Customer &debtor);
    void openPayment(const Customer &debtor);
    void sendReminder(const Customer &debtor);

    static constexpr int kCompactWidth = 700;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void refresh();
    void onFocusRequested();
    void applyMargins();

    FocusRequest *m_focusRequest;
    DebtsScreenState m_state;
    bool m_compact = false;

    QBoxLayout *m_pageLayout = nullptr;
    QStackedWidget *m_page = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    DebtorListView *m_list = nullptr;
    StatCard *m_totalCard = nullptr;
    StatCard *m_countCard = nullptr;
};

} // namespace zelvanor
