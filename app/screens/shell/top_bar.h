#pragma once

#include "app/models/app_user.h"
#include "app/screens/shell/navigation.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace zelvanor {

class IconButton;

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

    // The first character of the name, or "؟" for an empty one.
    static QString initialOf(const QString &fullName);

private:
    QWidget *buildInitialTile();

    AppUser m_user;
    QString m_storeId;
    OnNavigate m_onNavigate;
    QLabel *m_title;
    IconButton *m_menu;
    IconButton *m_signOut;
};

} // namespace zelvanor
