/*
 * Paints the whole navigation column by hand: a header with the brand tile, the rows from
 * sidebarRows, a gradient selection bar and a settings entry pinned to the bottom. Three
 * animations drive it: one moves the bar between entries, one changes the width between collapsed
 * and expanded, and one grows the hovered row. The geometry helpers serve both painting and
 * hit-testing, so what is drawn matches what a click hits. A click only reports its key through
 * the callback; the highlight changes through setCurrent.
 */
#include "app/screens/shell/sidebar.h"

#include "app/screens/shell/count_badge.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace zelvanor {

namespace {

constexpr int kPadding = 12;
// The list of rows starts right below the 78-pixel header.
constexpr int kHeaderHeight = 78;
constexpr int kRowHeight = 40;
constexpr int kIconSide = 20;

QFont sized(QFont font, qreal pixels, QFont::Weight weight)
{
    // The pixel size is rounded, so 11.5 becomes 12.
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

QLinearGradient violetGradient(const QRectF &rect, const AppPalette &palette)
{
    // The gradient runs diagonally from the top-right to the bottom-left, from accent to accent2.
    QLinearGradient gradient(rect.topRight(), rect.bottomLeft());
    gradient.setColorAt(0, palette.accent);
    gradient.setColorAt(1, palette.accent2);
    return gradient;
}

} // namespace

Sidebar::Sidebar(bool includeManagement, const QString &storeName, OnNavigate onNavigate,
                 QWidget *parent)
    : QWidget(parent), m_rows(sidebarRows(includeManagement)), m_storeName(storeName),
      m_onNavigate(std::move(onNavigate)), m_current(SectionKey::dashboard)
{
    setObjectName(QStringLiteral("sidebar"));
    setMouseTracking(true);
    setFixedWidth(kExpandedWidth);
    m_barAnimation.setDuration(280);
    m_barAnimation.setEasingCurve(QEasingCurve::OutCubic);
    // The bar animation only requests repaints; paintBar reads its current value.
    connect(&m_barAnimation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_widthAnimation.setDuration(220);
    m_widthAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_widthAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setFixedWidth(value.toInt()); });
    m_hoverAnimation.setDuration(160);
    m_hoverAnimation.setEasingCurve(QEasingCurve::OutQuad);
    m_hoverAnimation.setStartValue(0.0);
    m_hoverAnimation.setEndValue(1.0);
    connect(&m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize Sidebar::sizeHint() const
{
    // The hint follows the current fixed width; 600 is a nominal height.
    return {width(), 600};
}

void Sidebar::setCurrent(const QString &key)
{
    if (key == m_current)
        return;
    const auto from = selectionBarOffset(m_rows, m_current);
    const auto to = selectionBarOffset(m_rows, key);
    m_current = key;
    // Between entries the bar slides from where it is; from no bar it appears in place.
    const bool sliding = m_barAnimation.state() == QAbstractAnimation::Running;
    // In mid-slide the bar starts from its drawn offset. Otherwise it starts from the old entry's
    // offset, falling back to the new one, then to 0. For example, a slide from 0 to 80 that has
    // reached 40 when an entry at 120 is chosen becomes a slide from 40 to 120.
    const int start = sliding ? m_barAnimation.currentValue().toInt() : from.value_or(to.value_or(0));
    m_barAnimation.stop();
    // The bar slides only when both the old and the new key have an offset; otherwise paintBar
    // draws it at the new entry at once, or not at all.
    if (to && from) {
        m_barAnimation.setStartValue(start);
        m_barAnimation.setEndValue(*to);
        m_barAnimation.start();
    }
    update();
}

void Sidebar::setCollapsed(bool collapsed, bool animate)
{
    // A call with the current state returns early, so a running width animation is not restarted.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    const int target = collapsed ? kCollapsedWidth : kExpandedWidth;
    m_widthAnimation.stop();
    if (!animate) {
        setFixedWidth(target);
        update();
        return;
    }
    // Starting from the current width lets a reversal in mid-animation continue from where the
    // width is.
    m_widthAnimation.setStartValue(width());
    m_widthAnimation.setEndValue(target);
    m_widthAnimation.start();
}

void Sidebar::setUnreadCount(int count)
{
    if (count == m_unread)
        return;
    m_unread = count;
    update();
}

int Sidebar::listTop() const
{
    return kHeaderHeight;
}

QRect Sidebar::rowRect(int top, int height) const
{
    return {kPadding, top, width() - 2 * kPadding, height};
}

QRect Sidebar::settingsRect() const
{
    // The settings row sits 16 pixels above the bottom and follows the height.
    return rowRect(height() - 16 - kRowHeight, kRowHeight);
}

QRect Sidebar::entryRect(const QString &key) const
{
    if (key == SectionKey::settings)
        return settingsRect();
    // Entries are placed by the same offset that positions the selection bar; a key without an
    // offset gets an empty rect.
    if (const auto offset = selectionBarOffset(m_rows, key))
        return rowRect(listTop() + *offset, kRowHeight);
    return {};
}

std::optional<QRect> Sidebar::selectionBarRect() const
{
    if (const auto offset = selectionBarOffset(m_rows, m_current))
        return rowRect(listTop() + *offset, kRowHeight);
    return std::nullopt;
}

bool Sidebar::expanded() const
{
    // The threshold is the midpoint, so during the width animation the drawing switches between
    // expanded and collapsed once the width crosses halfway.
    return width() > (kExpandedWidth + kCollapsedWidth) / 2;
}

QRectF Sidebar::iconRect(const QRect &row) const
{
    // The icon is centred vertically in the row. Expanded, it sits 12 pixels inside the row's
    // right edge with the label to its left; collapsed, it is centred horizontally.
    const qreal top = row.center().y() - kIconSide / 2.0 + 0.5;
    if (expanded())
        return {qreal(row.right() - 12 - kIconSide), top, kIconSide, kIconSide};
    return {row.center().x() - kIconSide / 2.0 + 0.5, top, kIconSide, kIconSide};
}

QRectF Sidebar::unreadBadgeRect() const
{
    const QRect row = entryRect(SectionKey::messages);
    // Without a messages entry there is no badge, so the rect is empty.
    if (row.isEmpty())
        return {};
    return countBadgeRect(iconRect(row).topLeft() + QPointF(1, 1), m_unread);
}

bool Sidebar::settingsTinted() const
{
    return m_current == SectionKey::settings;
}

QString Sidebar::keyAt(const QPoint &point) const
{
    // Settings is tested first because it is not in m_rows.
    if (settingsRect().contains(point))
        return SectionKey::settings;
    for (const SidebarRow &row : m_rows) {
        if (row.isEntry() && entryRect(row.item.key).contains(point))
            return row.item.key;
    }
    return {};
}

void Sidebar::mouseMoveEvent(QMouseEvent *event)
{
    const QString key = keyAt(event->position().toPoint());
    if (key != m_hovered) {
        m_hovered = key;
        // Restarting makes each newly hovered row grow from 0. Moving onto empty space leaves the
        // animation stopped.
        m_hoverAnimation.stop();
        if (!key.isEmpty())
            m_hoverAnimation.start();
        update();
    }
    // The cursor is set on every move, not only when the hovered key changes.
    setCursor(key.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void Sidebar::leaveEvent(QEvent *)
{
    m_hovered.clear();
    update();
}

void Sidebar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QString key = keyAt(event->position().toPoint());
    // The key is reported with no focus id; m_current is not changed here.
    if (!key.isEmpty() && m_onNavigate)
        m_onNavigate(key, std::nullopt);
}

void Sidebar::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette.surface);
    // The hairline on the side that faces the content.
    painter.fillRect(QRect(0, 0, 1, height()), palette.border);
    paintHeader(painter);
    // The bar is painted before the entries, so their icons and text are drawn over it.
    paintBar(painter);
    int top = listTop();
    for (const SidebarRow &row : m_rows) {
        if (row.isEntry()) {
            paintEntry(painter, row.item, rowRect(top, kRowHeight), false);
            // Entries and labels each advance top by their own height, so a label row pushes the
            // entries after it down.
            top += kEntryRowHeight;
        } else {
            paintLabel(painter, row.label, rowRect(top, kLabelRowHeight));
            top += kLabelRowHeight;
        }
    }
    // Settings gets a flat soft tint instead of the gradient bar, then is painted as a standalone
    // entry.
    if (settingsTinted()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.accentSoft);
        painter.drawRoundedRect(settingsRect(), 12, 12);
    }
    paintEntry(painter, settingsNavItem(), settingsRect(), true);
}

void Sidebar::paintHeader(QPainter &painter)
{
    const AppPalette &palette = AppTheme::of(this);
    const bool expanded = this->expanded();
    // The tile is 36 pixels square at y 20. Expanded, it sits kPadding + 4 from the right edge;
    // collapsed, it is centred, at x 18 for a width of 72.
    const QRectF tile = expanded ? QRectF(width() - kPadding - 4 - 36, 20, 36, 36)
                                 : QRectF((width() - 36) / 2.0, 20, 36, 36);
    painter.setPen(Qt::NoPen);
    painter.setBrush(violetGradient(tile, palette));
    painter.drawRoundedRect(tile, 11, 11);
    painter.setPen(palette.onAccent);
    painter.setFont(sized(font(), 18, QFont::Black));
    painter.drawText(tile, Qt::AlignCenter, QStringLiteral("ز"));
    if (!expanded)
        return;
    // The text area runs from the left padding to 10 pixels short of the tile. It is 40 pixels
    // tall, split into two 20-pixel lines.
    const QRect text(kPadding, 18, int(tile.left()) - 10 - kPadding, 40);
    painter.setPen(palette.textPrimary);
    painter.setFont(sized(font(), 16, QFont::ExtraBold));
    // AlignAbsolute keeps right alignment literal, whatever the layout direction.
    painter.drawText(text.adjusted(0, 0, 0, -20), Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("زلفانور"));
    const QFont small = sized(font(), 12, QFont::Normal);
    painter.setFont(small);
    painter.setPen(palette.textSecondary);
    // The store name is cut with an ellipsis at its end so it fits the text width.
    const QString elided = QFontMetrics(small).elidedText(m_storeName, Qt::ElideRight, text.width());
    painter.drawText(text.adjusted(0, 20, 0, 0), Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                     elided);
}

void Sidebar::paintBar(QPainter &painter)
{
    // Nothing is drawn when the current key has no bar offset.
    if (!selectionBarRect())
        return;
    const AppPalette &palette = AppTheme::of(this);
    // In mid-slide the animated offset is used; otherwise the check above ensures
    // selectionBarOffset has a value.
    const int offset = m_barAnimation.state() == QAbstractAnimation::Running
                           ? m_barAnimation.currentValue().toInt()
                           : *selectionBarOffset(m_rows, m_current);
    const QRectF bar = rowRect(listTop() + offset, kRowHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(violetGradient(bar, palette));
    painter.drawRoundedRect(bar, 12, 12);
}

void Sidebar::paintEntry(QPainter &painter, const NavItem &item, const QRect &rect,
                         bool standalone)
{
    const AppPalette &palette = AppTheme::of(this);
    // A list entry counts as selected only when the current key has a bar under it; settings,
    // painted standalone, needs only to be current.
    const bool selected = item.key == m_current && (standalone || selectionBarRect());
    const bool expanded = this->expanded();
    painter.save();
    if (item.key == m_hovered) {
        // The hovered row grows slightly about its centre.
        const qreal grow = 1 + 0.03 * m_hoverAnimation.currentValue().toDouble();
        painter.translate(QRectF(rect).center());
        painter.scale(grow, grow);
        painter.translate(-QRectF(rect).center());
        // A selected row already sits on the bar, so it gets no hover fill.
        if (!selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.surfaceHigh);
            painter.drawRoundedRect(rect, 12, 12);
        }
    }
    const QRectF icon = iconRect(rect);
    paintShellIcon(painter, item.icon, icon, selected ? palette.onAccent : palette.textSecondary);
    if (expanded) {
        painter.setFont(sized(font(), 14, selected ? QFont::Bold : QFont::Medium));
        painter.setPen(selected ? palette.onAccent : palette.textPrimary);
        // The label spans from 8 pixels inside the row's left edge to 12 pixels short of the icon.
        const QRect label(rect.left() + 8, rect.top(), int(icon.left()) - 12 - rect.left() - 8,
                          rect.height());
        painter.drawText(label, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, item.label);
    }
    // The messages entry carries the unread badge on its icon's corner, the same anchor that
    // unreadBadgeRect uses.
    if (item.key == SectionKey::messages)
        paintCountBadge(painter, icon.topLeft() + QPointF(1, 1), m_unread, palette);
    // restore undoes the hover scale, so the next row is not scaled.
    painter.restore();
}

void Sidebar::paintLabel(QPainter &painter, const QString &label, const QRect &rect)
{
    const AppPalette &palette = AppTheme::of(this);
    if (!expanded()) {
        // Collapsed, a 20-pixel hairline centred in the row replaces the label text.
        painter.fillRect(QRectF(rect.center().x() - 10 + 0.5, rect.center().y(), 20, 1),
                         palette.border);
        return;
    }
    painter.setFont(sized(font(), 11.5, QFont::Bold));
    painter.setPen(palette.textSecondary);
    // The text is moved 8 pixels down and 8 pixels in from the right edge.
    painter.drawText(rect.adjusted(0, 8, -8, 0),
                     Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, label);
}

} // namespace zelvanor
