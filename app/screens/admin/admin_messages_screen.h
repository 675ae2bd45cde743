#pragma once

#include "app/services/auth_service.h"
#include "engine/subscription.h"

#include <QWidget>

#include <functional>
#include <unordered_map>

class QLabel;
class QListView;
class QStackedLayout;
class QToolButton;

namespace zelvanor {

class StoreThreadsModel;

// The administrator's messages page: every shop with the number of its messages he has not
// read, each shop's count live; a tap on a shop opens its thread in a dialog. The back button
// asks the console to close the page; closing it ends every live list it holds.
class AdminMessagesScreen : public QWidget
{
    Q_OBJECT
public:
    AdminMessagesScreen(AuthService auth, QString adminName, std::function<void()> onBack,
                        QWidget *parent = nullptr);
    ~AdminMessagesScreen() override;

    const StoreThreadsModel &model() const { return *m_model; }
    QListView *list() const { return m_list; }
    QToolButton *backButton() const { return m_back; }
    QLabel *emptyLine() const { return m_empty; }
    // What the page shows under its header now.
    QWidget *shownPage() const;
    // Opens the thread of the shop in that row, as a tap on it does.
    void openThread(int row);

private:
    QWidget *buildHeader();
    void storesArrived(QList<Store> stores);
    void refreshPage();

    AuthService m_auth;
    QString m_adminName;
    std::function<void()> m_onBack;
    StoreThreadsModel *m_model;
    Subscription m_stores;
    std::unordered_map<QString, Subscription> m_counts; // by shop id
    QToolButton *m_back = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_empty = nullptr;
    QListView *m_list = nullptr;
};

} // namespace zelvanor
