#pragma once

#include "app/models/app_user.h"
#include "app/screens/shell/navigation.h"
#include "app/screens/shell/top_bar_state.h"
#include "engine/subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace zelvanor {

class GlobalSearch;
class IconButton;
class NotificationsPanel;

// The bar above the page area: from right to left the menu button, the section's title, free
// space, the quick search, the notifications bell, the user's initial and the sign-out button.
class TopBar : public QWidget
{
    Q_OBJECT
public:
    TopBar(const AppUser &user, const QString &storeId, std::function<void()> onMenu,
           OnNavigate onNavigate, QWidget *parent = nullptr);
    ~TopBar() override;

    void setTitle(const QString &title);
    QString title() const;

    const TopBarState &state() const { return m_state; }
    GlobalSearch *search() const { return m_search; }
    IconButton *bell() const { return m_bell; }
    // The open panel, or nullptr.
    NotificationsPanel *panel() const;
    // The bell's tap.
    void toggleNotifs();

    // The first character of the name, or "؟" for an empty one.
    static QString initialOf(const QString &fullName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildInitialTile();
    void refreshNotifications();
    void signOut();

    AppUser m_user;
    QString m_storeId;
    OnNavigate m_onNavigate;
    QLabel *m_title;
    IconButton *m_menu;
    IconButton *m_signOut;
    IconButton *m_bell;
    GlobalSearch *m_search;
    QPointer<NotificationsPanel> m_panel;
    TopBarState m_state;
    Subscription m_products;
    Subscription m_backups;
};

} // namespace zelvanor
