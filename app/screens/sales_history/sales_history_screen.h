#pragma once

#include "app/screens/sales_history/sales_history_screen_state.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace zelvanor {

class AppDialogFrame;
class HistoryListView;
class StatCard;

// The sales history section: what the shop took in over a range of days, newest first, with
// the amount received in the range.
class SalesHistoryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SalesHistoryScreen(QString storeId, SalesHistoryScreenState::Clock clock = {},
                                QWidget *parent = nullptr);
    ~SalesHistoryScreen() override;

    const SalesHistoryScreenState &state() const { return m_state; }
    QPushButton *fromButton() const { return m_fromButton; }
    QPushButton *toButton() const { return m_toButton; }
    QPushButton *todayButton() const { return m_todayButton; }
    StatCard *receivedCard() const { return m_receivedCard; }
    QLabel *emptyText() const { return m_empty; }
    HistoryListView *list() const { return m_list; }

    // The calendar of the from-date (true) or the to-date.
    AppDialogFrame *pickDate(bool from);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void refresh();
    QPushButton *dateButton(const QString &label);

    SalesHistoryScreenState m_state;
    QBoxLayout *m_pageLayout = nullptr;
    QPushButton *m_fromButton = nullptr;
    QPushButton *m_toButton = nullptr;
    QPushButton *m_todayButton = nullptr;
    StatCard *m_receivedCard = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    HistoryListView *m_list = nullptr;
};

} // namespace zelvanor
