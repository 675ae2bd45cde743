/*
 * Implements the quick search field and its results pop-up. GlobalSearch subscribes to the shop's
 * products, customers and, when the state allows, employees. It feeds each list into
 * GlobalSearchState and refreshes the pop-up, while typing sets the query. The pop-up is created
 * on focus or typing as a child of the top-level window, rebuilt from the state on each change,
 * and deleted 150 ms after the focus leaves. A tapped row calls goTo with its section and record
 * id, which navigates, empties the field and drops the focus.
 */
#include "app/screens/shell/global_search.h"

#include "app/screens/shell/section_key.h"
#include "app/screens/shell/shell_icons.h"
#include "app/services/auth_service.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"

#include <QAbstractButton>
#include "app/widgets/thin_scroll_area.h"
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// One result row: an icon, the title and, at the row's end, a detail.
class ResultTile : public QAbstractButton
{
public:
    ResultTile(const QString &icon, const QString &title, const QString &detail, QWidget *parent)
        : QAbstractButton(parent), m_icon(icon), m_detail(detail)
    {
        setText(title);
        setObjectName(QStringLiteral("result"));
        // NoFocus keeps the tiles out of keyboard focus; WA_Hover makes the tile repaint on enter
        // and leave, so the highlight follows the pointer.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &palette = AppTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.surfaceHigh);
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        // An 18-pixel icon sits 12 px from the right edge, the detail takes 90 px from x = 10, and
        // the title fills the gap between them. For example, at width 248 the icon starts at 218
        // and the title spans from 107 to 208.
        const QRectF icon(width() - 12 - 18, (height() - 18) / 2.0, 18, 18);
        paintShellIcon(painter, m_icon, icon, palette.accent);
        QFont f = font();
        f.setPixelSize(12);
        painter.setFont(f);
        painter.setPen(palette.textSecondary);
        const QRect detail(10, 0, 90, height());
        // AlignAbsolute keeps left meaning left whatever the layout direction, so the detail stays
        // at the left and the title at the right.
        painter.drawText(detail, Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, m_detail);
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        painter.setFont(f);
        painter.setPen(palette.textPrimary);
        const QRect title(detail.right() + 8, 0, int(icon.left()) - 10 - detail.right() - 8, height());
        painter.drawText(title, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, title.width()));
    }

private:
    QString m_icon;
    QString m_detail;
};

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(11);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    // The colour comes from the parent's theme.
    p.setColor(QPalette::WindowText, AppTheme::of(parent).textSecondary);
    label->setPalette(p);
    label->setContentsMargins(10, 6, 10, 2);
    return label;
}

} // namespace

GlobalSearch::GlobalSearch(const QString &storeId, AppRole role, OnNavigate onNavigate,
                           QWidget *parent)
    : QLineEdit(parent), m_state(role), m_onNavigate(std::move(onNavigate)),
      m_removeLater(new QTimer(this))
{
    setObjectName(QStringLiteral("globalSearch"));
    const AppPalette &palette = AppTheme::of(parent);
    // 230 pixels where there is room; a narrow window takes from the field before the bar's
    // buttons overlap.
    setMinimumWidth(kMinWidth);
    // The field shrinks from 230 down to 64 as the bar narrows.
    setMaximumWidth(kWidth);
    // Only a click focuses the field, so the pop-up never opens by itself at start.
    setFocusPolicy(Qt::ClickFocus);
    setMinimumHeight(40);
    setPlaceholderText(QStringLiteral("بحث سريع..."));
    // The search icon sits at the leading end of the field.
    addAction(shellIcon(QStringLiteral("search"), palette.textSecondary, 16),
              QLineEdit::LeadingPosition);
    // The border is written with HexArgb so its alpha carries into the style sheet.
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: 12px; padding: 0 8px; font-size: 13px; }"
                                 "QLineEdit:focus { border-color: %4; }")
                      .arg(palette.surface.name(), palette.textPrimary.name(),
                           palette.border.name(QColor::HexArgb), palette.accent.name()));
    // Losing the focus removes the pop-up a moment later, so a tap on a result still lands.
    m_removeLater->setSingleShot(true);
    m_removeLater->setInterval(150);
    connect(m_removeLater, &QTimer::timeout, this, [this] { removeOverlay(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { onQueryChanged(text); });

    // The returned Subscription handles are stored in members, and each callback refreshes the
    // pop-up with the new list.
    StoreDataService service(storeId);
    m_products = service.watchProducts([this](const QList<Product> &products) {
        m_state.setProducts(products);
        refreshOverlay();
    });
    m_customers = service.watchCustomers([this](const QList<Customer> &customers) {
        m_state.setCustomers(customers);
        refreshOverlay();
    });
    // Whether employees are included is decided by the state, which was built from the role.
    if (m_state.includeEmployees()) {
        m_employees = AuthService().watchEmployees(storeId, [this](const QList<AppUser> &employees) {
            m_state.setEmployees(employees);
            refreshOverlay();
        });
    }
}

QSize GlobalSearch::sizeHint() const
{
    // The hint always asks for the full 230 width, whatever the text.
    return {kWidth, QLineEdit::sizeHint().height()};
}

GlobalSearch::~GlobalSearch()
{
    // The pop-up's parent is the window, not the field, so the field deletes it itself. If it is
    // already gone, the QPointer is null and the delete does nothing.
    delete m_overlay;
}

void GlobalSearch::onQueryChanged(const QString &text)
{
    m_state.setQuery(text);
    // Typing while focused but without a pop-up, for example after it was removed, creates it
    // again. Otherwise refreshOverlay only rebuilds an existing pop-up.
    if (!m_overlay && hasFocus())
        showOverlay();
    else
        refreshOverlay();
}

void GlobalSearch::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus regained within 150 ms cancels the pending removal, so the same pop-up stays.
    m_removeLater->stop();
    showOverlay();
}

void GlobalSearch::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_removeLater->start();
}

void GlobalSearch::showOverlay()
{
    // Parented to the window, so the pop-up can reach past the top bar's bounds.
    if (!m_overlay)
        m_overlay = new SearchResultsPopup(this, window());
    refreshOverlay();
}

void GlobalSearch::refreshOverlay()
{
    if (m_overlay)
        m_overlay->rebuild(m_state);
}

void GlobalSearch::removeOverlay()
{
    // The QPointer becomes null, so later refreshes skip until a new pop-up is shown.
    delete m_overlay;
}

void GlobalSearch::goTo(const QString &section, const std::optional<QString> &focusId)
{
    if (m_onNavigate)
        m_onNavigate(section, focusId);
    // Clearing the text sets an empty query, so the pop-up hides. Dropping the focus then starts
    // the removal timer.
    clear();
    clearFocus();
}

SearchResultsPopup::SearchResultsPopup(GlobalSearch *field, QWidget *window)
    : QFrame(window), m_field(field), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("searchResults"));
    const AppPalette &palette = AppTheme::of(field);
    // At 260, the pop-up is 30 wider than the field's full width.
    setFixedWidth(kWidth);
    setStyleSheet(QStringLiteral("#searchResults { background: %1; border: 1px solid %2;"
                                 " border-radius: 14px; }")
                      .arg(palette.surface.name(), palette.border.name(QColor::HexArgb)));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(m_scroll);
}

void SearchResultsPopup::rebuild(const GlobalSearchState &state)
{
    // Reset so rowTexts describes only the rows built now.
    m_texts.clear();
    // The old rows go later: a tap on one of them is what may have started this rebuild.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_body = new QWidget;
    auto *rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    // An empty normalised query still installs the empty body, so the old rows leave the scroll
    // area.
    if (state.normalizedQuery().isEmpty()) {
        setScrolledContent(m_scroll, m_body);
        hide(); // an empty query draws nothing
        return;
    }
    addRows(state);
    rows->addStretch(1);
    // Filled before it goes in: a body added to a shown scroll area stays hidden until shown,
    // and a hidden body measures nothing.
    setScrolledContent(m_scroll, m_body);
    m_body->show();
    // Height is the body's hint plus 6 padding on each side plus 2. For example, a 200 body gives
    // 214, and a 400 body gives 414, capped at 320, so it scrolls.
    const int content = m_body->sizeHint().height() + 2 * kPadding + 2; // and the border
    setFixedHeight(std::min(content, kMaxHeight));
    place();
    show();
    // Raised above the window's other children so the content does not cover it.
    raise();
}

void SearchResultsPopup::addRows(const GlobalSearchState &state)
{
    // With no matches, a single label row appears; each group below adds rows only when its list
    // is non-empty.
    if (!state.hasMatches()) {
        auto *none = sectionLabel(QStringLiteral("ما أكو نتائج"), m_body);
        none->setContentsMargins(10, 10, 10, 10);
        m_body->layout()->addWidget(none);
        m_texts << none->text();
    }
    if (const auto products = state.matchedProducts(); !products.isEmpty()) {
        addSection(QStringLiteral("منتجات"));
        for (const Product &p : products)
            addTile(QStringLiteral("box"), p.name, GlobalSearchState::productDetail(p),
                    [f = m_field, id = p.id] { f->goTo(SectionKey::inventory, id); });
    }
    if (const auto customers = state.matchedCustomers(); !customers.isEmpty()) {
        addSection(QStringLiteral("عملاء"));
        for (const Customer &c : customers)
            addTile(QStringLiteral("person"), c.name, GlobalSearchState::customerDetail(c),
                    [f = m_field, id = c.id] { f->goTo(SectionKey::debts, id); });
    }
    if (const auto employees = state.matchedEmployees(); !employees.isEmpty()) {
        addSection(QStringLiteral("عمال"));
        for (const AppUser &u : employees)
            addTile(QStringLiteral("badge"), u.fullName, u.username,
                    [f = m_field] { f->goTo(SectionKey::employees); });
    }
}

void SearchResultsPopup::addSection(const QString &label)
{
    m_body->layout()->addWidget(sectionLabel(label, m_body));
    m_texts << label + QStringLiteral(":");
}

void SearchResultsPopup::addTile(const QString &icon, const QString &title, const QString &detail,
                                 std::function<void()> onTap)
{
    auto *tile = new ResultTile(icon, title, detail, m_body);
    // The callback is moved into the connection, which keeps it for the tile's lifetime.
    connect(tile, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    m_body->layout()->addWidget(tile);
    // Rows are recorded as "title | detail".
    m_texts << title + QStringLiteral(" | ") + detail;
}

void SearchResultsPopup::place()
{
    QWidget *window = parentWidget();
    const QPoint field = m_field->mapTo(window, QPoint(0, 0));
    // x is kept between 8 and the window width minus 268. The max keeps a narrow window sound. For
    // example, at width 250 the upper bound becomes 8, and at width 1000 a field at 900 is clamped
    // to 732.
    const int x = std::clamp(field.x(), 8, std::max(8, window->width() - kWidth - 8));
    // 46 px below the field's top, just under a field at least 40 high.
    move(x, field.y() + 46);
}

} // namespace zelvanor
