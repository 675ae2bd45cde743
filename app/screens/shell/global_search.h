#pragma once

#include "app/models/app_user.h"
#include "app/screens/shell/global_search_state.h"
#include "app/screens/shell/navigation.h"
#include "engine/subscription.h"

#include <QLineEdit>
#include <QPointer>

class QScrollArea;
class QTimer;

namespace zelvanor {

class SearchResultsPopup;

// The top bar's quick search: a field over the shop's live products, customers and, for
// managers, employees, with a results pop-up under it that leads to the matching section.
class GlobalSearch : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kWidth = 230;
    static constexpr int kMinWidth = 64;

    GlobalSearch(const QString &storeId, AppRole role, OnNavigate onNavigate,
                 QWidget *parent = nullptr);
    ~GlobalSearch() override;

    QSize sizeHint() const override;

    const GlobalSearchState &state() const { return m_state; }
    // The open pop-up, or nullptr.
    SearchResultsPopup *popup() const { return m_overlay; }

    // A result's tap: navigate, then empty the field and give up the focus.
    void goTo(const QString &section, const std::optional<QString> &focusId = std::nullopt);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onQueryChanged(const QString &text);
    void showOverlay();
    void refreshOverlay();
    void removeOverlay();

    GlobalSearchState m_state;
    OnNavigate m_onNavigate;
    QPointer<SearchResultsPopup> m_overlay;
    QTimer *m_removeLater;
    Subscription m_products;
    Subscription m_customers;
    Subscription m_employees;
};

// The results under the search field: the groups with their rows, "ما أكو نتائج", or nothing
// for an empty query. At most 320 pixels high; it scrolls beyond that.
class SearchResultsPopup : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    static constexpr int kMaxHeight = 320;
    static constexpr int kPadding = 6;

    SearchResultsPopup(GlobalSearch *field, QWidget *window);

    void rebuild(const GlobalSearchState &state);
    void place();
    // Each row's title, with group labels as "label:" rows, for observers such as tests.
    QStringList rowTexts() const { return m_texts; }

private:
    void addRows(const GlobalSearchState &state);
    void addSection(const QString &label);
    void addTile(const QString &icon, const QString &title, const QString &detail,
                 std::function<void()> onTap);

    GlobalSearch *m_field;
    QScrollArea *m_scroll;
    QWidget *m_body = nullptr;
    QStringList m_texts;
};

} // namespace zelvanor
