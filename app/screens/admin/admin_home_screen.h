#pragma once

#include "app/models/app_user.h"
#include "app/screens/admin/admin_home_state.h"
#include "app/services/auth_service.h"
#include "engine/subscription.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace zelvanor {

class AdminMessagesScreen;
class StatCard;
class StoreRow;

// The administrator's console: every shop account in one live, searchable table; creating a
// shop account, a shop's employees, its account details and its deletion through the dialogs
// the table and the tool row open; the messages page, publishing a new version and sign-out
// in the header.
class AdminHomeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AdminHomeScreen(AppUser admin, QWidget *parent = nullptr);

    const AdminHomeState &state() const { return m_state; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *createButton() const { return m_create; }
    QToolButton *messagesButton() const { return m_messagesButton; }
    QToolButton *publishButton() const { return m_publishButton; }
    QToolButton *signOutButton() const { return m_signOut; }
    // The messages page while it is open over the console, else nullptr.
    AdminMessagesScreen *messagesPage() const { return m_messages; }
    StatCard *totalCard() const { return m_total; }
    // The rows as shown, top to bottom.
    QList<StoreRow *> rows() const;
    QLabel *emptyLine() const { return m_empty; }
    bool isLoading() const;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildTable();
    void showCreateDialog();
    void openMessages();
    void closeMessages();
    void storesArrived(QList<Store> stores);
    void rebuildRows();

    AppUser m_admin;
    AuthService m_auth;
    AdminHomeState m_state;
    Subscription m_stores;
    QStackedLayout *m_pages = nullptr; // the console, and the messages page over it
    AdminMessagesScreen *m_messages = nullptr;
    QStackedLayout *m_bodyStack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_body = nullptr;
    StatCard *m_total = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_create = nullptr;
    QToolButton *m_messagesButton = nullptr;
    QToolButton *m_publishButton = nullptr;
    QToolButton *m_signOut = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QLabel *m_empty = nullptr;
    QHash<QString, StoreRow *> m_rowsById;
};

} // namespace zelvanor
