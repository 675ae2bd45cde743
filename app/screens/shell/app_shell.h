#pragma once

#include "app/models/app_user.h"
#include "app/models/store.h"
#include "app/screens/shell/app_shell_state.h"
#include "app/screens/shell/focus_request.h"
#include "app/screens/shell/section_factory.h"
#include "engine/subscription.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace zelvanor {

class BackgroundGlow;
class PageArea;
class ShellDrawer;
class Sidebar;
class TopBar;

// The signed-in shop user's frame: the sidebar (or, below 700 pixels, a drawer), the top bar
// and the page stack that keeps every section's screen alive once built. All sections are
// pre-built one by one after the first frame.
class AppShell : public QWidget
{
    Q_OBJECT
public:
    using SectionBuilder = std::function<QWidget *(const QString &, const SectionContext &)>;

    AppShell(const AppUser &user, const Store &store, QWidget *parent = nullptr,
             SectionBuilder builder = buildSectionScreen);
    ~AppShell() override;

    // The navigation every caller uses (the sidebar, the search, the dashboard).
    void navigateTo(const QString &section, const std::optional<QString> &focusId = std::nullopt);
    OnNavigate onNavigate();

    const AppShellState &state() const { return m_state; }
    FocusRequest &inventoryFocus() { return m_inventoryFocus; }
    FocusRequest &debtsFocus() { return m_debtsFocus; }
    // The built screen of a section (nullptr while unbuilt or when it has no screen yet).
    QWidget *screenFor(const QString &key) const { return m_screens.value(key); }
    QWidget *currentPage() const;
    ShellLayout layoutMode() const { return m_layout; }
    Sidebar *sidebar() const { return m_sidebar; }
    ShellDrawer *drawer() const { return m_drawer; }
    TopBar *topBar() const { return m_topBar; }
    BackgroundGlow *glow() const { return m_glow; }

    QSize minimumSizeHint() const override;

signals:
    // A section's slot was filled (with its screen or an empty area).
    void sectionBuilt(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ensureBuilt(const QString &key);
    void prewarmNext();
    void applyLayout();
    void onMenu();
    void showCurrent(bool animate);

    AppShellState m_state;
    FocusRequest m_inventoryFocus;
    FocusRequest m_debtsFocus;
    SectionContext m_context;
    SectionBuilder m_builder;
    QHash<QString, QWidget *> m_screens;
    QHash<QString, QWidget *> m_slots; // one page per key, in key order; plus the unknown page
    QWidget *m_unknownPage = nullptr;
    ShellLayout m_layout = ShellLayout::wide;
    bool m_firstFrame = false;
    QString m_shownKey;

    BackgroundGlow *m_glow;
    Sidebar *m_sidebar;
    ShellDrawer *m_drawer;
    TopBar *m_topBar;
    PageArea *m_pages;
    Subscription m_unreadCount;
};

} // namespace zelvanor
