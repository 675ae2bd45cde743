/*
 * Paints each debtor's row straight onto the list view, either wide on one line or compact on two,
 * and provides the static button rectangles the view also uses for hit testing. paint() reads the
 * row's Customer from the view's model, applies the view's entrance and hover animations through
 * opacity, offset and scale, and draws the divider. It then passes to paintWide or paintCompact,
 * which share the badge, name-and-phone and button painters. Every position is a fixed pixel
 * offset from the row rectangle: the badge is at the right edge and the buttons are at the left.
 */
#include "app/screens/debts/debtor_row_delegate.h"

#include "app/screens/debts/debtor_list_view.h"
#include "app/screens/debts/debts_screen_state.h"
#include "app/screens/sales/sales_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/number_text.h"
#include "app/widgets/tinted_icon.h"
#include "app/widgets/ui_font.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvanor {

namespace {

// Inset from each side of the row, shared by the divider, the badge and the buttons.
constexpr int kSide = 18;
constexpr int kBadge = 46;
constexpr int kButtonHeight = 40;
constexpr int kPayWidth = 128;
constexpr int kMessageWidth = 140;
constexpr int kDebtWidth = 150;
// AlignAbsolute makes Right and Left mean the physical edges even in the view's right-to-left
// layout; kStart aligns to the right, where the text starts, and kEnd aligns to the left.
constexpr Qt::Alignment kStart = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kEnd = Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

DebtorRowDelegate::DebtorRowDelegate(DebtorListView *view) : QStyledItemDelegate(view), m_view(view)
{
}

QSize DebtorRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Only the height depends on the layout, and it switches with the view's compact flag.
    return QSize(100, m_view->isCompact() ? DebtorListView::kCompactRowHeight
                                          : DebtorListView::kRowHeight);
}

QRect DebtorRowDelegate::payButtonRect(const QRect &row, bool compact)
{
    if (compact) {
        // The rest of the second line after the chat button's place.
        const int top = row.top() + 72;
        return QRect(row.left() + kSide, top, row.width() - 2 * kSide - kButtonHeight - 10,
                     kButtonHeight);
    }
    // In the wide layout the button is centred vertically: in an 84-pixel row it runs from 22 to
    // 62 below the top.
    return QRect(row.left() + kSide, row.center().y() - kButtonHeight / 2, kPayWidth,
                 kButtonHeight);
}

QRect DebtorRowDelegate::reminderButtonRect(const QRect &row, bool compact)
{
    if (compact)
        return QRect(row.right() - kSide - kButtonHeight + 1, row.top() + 72, kButtonHeight,
                     kButtonHeight);
    // Beside the payment button with a 10-pixel gap; this same span fixes where the debt column
    // starts in paintWide.
    return QRect(row.left() + kSide + kPayWidth + 10, row.center().y() - kButtonHeight / 2,
                 kMessageWidth, kButtonHeight);
}

void DebtorRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const int row = index.row();
    // A reference into the model's list, valid only while this paint runs.
    const Customer &debtor = m_view->debtorModel().debtor(row);
    const AppPalette &palette = AppTheme::of(m_view);
    const QRect rect = option.rect;
    // At rise 1 the row is opaque and in place; lower values fade it and push it down by part of
    // kRise.
    const qreal rise = m_view->entranceProgress(row);
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(rise);
    p.translate(0, (1 - rise) * RisingListView::kRise);
    // Hover lifts the row by up to 3 % at lift 1 and draws a shadow under a filled card. The
    // shadow rectangle reaches 6 pixels below the row, and its alpha peaks at int(0.2 × 255) = 51.
    if (const qreal lift = m_view->hoverProgress(row); lift > 0) {
        const qreal scale = 1 + 0.03 * lift;
        // Moving to the centre, scaling and moving back makes the row grow around its centre
        // rather than its top-left corner.
        p.translate(rect.center());
        p.scale(scale, scale);
        p.translate(-rect.center());
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(rect).adjusted(2, 2, -2, 6), 14, 14);
        p.fillPath(shadow, QColor(0, 0, 0, int(0.2 * 255 * lift)));
        QPainterPath card;
        card.addRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 14, 14);
        p.fillPath(card, palette.surface);
    }
    // A divider above every row but the first, so the list has no line at its top.
    if (row > 0)
        p.fillRect(QRect(rect.left() + kSide, rect.top(), rect.width() - 2 * kSide, 1),
                   palette.border);
    if (m_view->isCompact())
        paintCompact(p, rect, debtor);
    else
        paintWide(p, rect, debtor);
    // Restoring undoes the opacity, transforms, pens and fonts, so the next row starts from the
    // view's painter state.
    p.restore();
}

void DebtorRowDelegate::paintWide(QPainter &p, const QRect &row, const Customer &debtor) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    // The badge is centred vertically: in an 84-pixel row its 46-pixel square starts 19 pixels
    // from the top.
    const QRect badge(row.right() - kSide - kBadge + 1, row.center().y() - kBadge / 2, kBadge,
                      kBadge);
    paintBadge(p, badge, debtor);
    // The debt's column stands at the same place in every row, phone or not.
    const int buttonsEnd = row.left() + kSide + kPayWidth + 10 + kMessageWidth;
    const QRect debt(buttonsEnd + 24, row.top(), kDebtWidth, row.height());
    paintNameAndPhone(
        p, QRect(debt.right() + 16, row.top(), badge.left() - 14 - debt.right() - 16, row.height()),
        debtor);

    p.setPen(palette.danger);
    p.setFont(uiFont(m_view->font(), 17, QFont::Bold));
    // The amount sits above the row's centre line (−24 to +2) and its caption below it (+4 to
    // +22).
    p.drawText(QRect(debt.left(), row.center().y() - 24, debt.width(), 26), kStart,
               moneyText(debtor.debt));
    p.setPen(palette.textSecondary);
    p.setFont(uiFont(m_view->font(), 11.5));
    p.drawText(QRect(debt.left(), row.center().y() + 4, debt.width(), 18), kStart,
               QStringLiteral("المبلغ المستحق"));

    if (!debtor.phone.isEmpty())
        paintButton(p, reminderButtonRect(row, false), QStringLiteral("إرسال رسالة"), false, true);
    paintButton(p, payButtonRect(row, false), QStringLiteral("تسديد دفعة"), true, false);
}

void DebtorRowDelegate::paintCompact(QPainter &p, const QRect &row, const Customer &debtor) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    // In the compact layout the badge is pinned 14 pixels from the top instead of being centred,
    // because the buttons take the lower part of the row.
    const QRect badge(row.right() - kSide - kBadge + 1, row.top() + 14, kBadge, kBadge);
    paintBadge(p, badge, debtor);
    p.setFont(uiFont(m_view->font(), 15, QFont::Bold));
    const QString debt = moneyText(debtor.debt);
    // Measured with the bold 15-point font just set, plus 4 pixels of slack, so the name box gets
    // all the remaining width of the first line.
    const int debtWidth = p.fontMetrics().horizontalAdvance(debt) + 4;
    const QRect debtBox(row.left() + kSide, badge.top(), debtWidth, kBadge);
    p.setPen(palette.danger);
    p.drawText(debtBox, kEnd, debt);
    // The name box starts 6 pixels above the badge and is 12 pixels taller, giving the name and
    // phone lines room around the badge's height.
    paintNameAndPhone(p,
                      QRect(debtBox.right() + 12, badge.top() - 6,
                            badge.left() - 12 - debtBox.right() - 12, kBadge + 12),
                      debtor);
    if (!debtor.phone.isEmpty())
        paintButton(p, reminderButtonRect(row, true), QString(), false, true);
    QRect pay = payButtonRect(row, true);
    if (debtor.phone.isEmpty())
        pay.setRight(row.right() - kSide); // the whole line
    paintButton(p, pay, QStringLiteral("تسديد دفعة"), true, false);
}

void DebtorRowDelegate::paintBadge(QPainter &p, const QRect &badge, const Customer &debtor) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.dangerSoft);
    p.drawRoundedRect(QRectF(badge), 12, 12);
    p.setPen(palette.danger);
    p.setFont(uiFont(m_view->font(), 18, QFont::Bold));
    // The badge's text comes from DebtsScreenState::badgeText.
    p.drawText(badge, Qt::AlignCenter, DebtsScreenState::badgeText(debtor.name));
}

void DebtorRowDelegate::paintNameAndPhone(QPainter &p, const QRect &box,
                                          const Customer &debtor) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    const QRect name(box.left(), box.center().y() - 24, box.width(), 24);
    const QRect phone(box.left(), box.center().y() + 2, box.width(), 20);
    p.setPen(palette.textPrimary);
    p.setFont(uiFont(m_view->font(), 15, QFont::Bold));
    // The name is cut with an ellipsis so it fits the box width.
    p.drawText(name, kStart, p.fontMetrics().elidedText(debtor.name, Qt::ElideRight, name.width()));
    // The phone icon is placed at the box's right edge, and the number's rectangle ends 20 pixels
    // short of it, leaving the 14-pixel icon and a 6-pixel gap.
    const QRectF icon(phone.right() - 14, phone.center().y() - 7, 14, 14);
    paintTintedIcon(p, sales::salesIcon(sales::SalesIcon::phone), icon, palette.textSecondary);
    p.setPen(palette.textSecondary);
    p.setFont(uiFont(m_view->font(), 12.5));
    p.drawText(phone.adjusted(0, 0, -20, 0), kStart, DebtsScreenState::phoneText(debtor.phone));
}

void DebtorRowDelegate::paintButton(QPainter &p, const QRect &box, const QString &text, bool filled,
                                    bool chatIcon) const
{
    const AppPalette &palette = AppTheme::of(m_view);
    // A half-pixel inset puts the 1-pixel outline on pixel centres, so antialiasing does not blur
    // it across two pixels.
    const QRectF shape = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor ink = filled ? palette.onAccent : palette.accent;
    p.setBrush(filled ? QBrush(palette.accent) : QBrush(Qt::NoBrush));
    p.setPen(filled ? QPen(Qt::NoPen) : QPen(palette.accent, 1));
    p.drawRoundedRect(shape, 12, 12);
    p.setFont(uiFont(m_view->font(), 13.5, QFont::Bold));
    // With empty text the width and gap are zero, so an icon alone is centred.
    const int textWidth = text.isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(text);
    const int iconSide = chatIcon ? 18 : 0;
    const int gap = chatIcon && !text.isEmpty() ? 8 : 0;
    // Icon then text, right to left, centred together.
    const int right = box.center().x() + (iconSide + gap + textWidth) / 2;
    if (chatIcon)
        paintTintedIcon(
            p, sales::salesIcon(sales::SalesIcon::chat),
            QRectF(right - iconSide, box.center().y() - iconSide / 2.0, iconSide, iconSide), ink);
    if (!text.isEmpty()) {
        p.setPen(ink);
        p.drawText(QRect(right - iconSide - gap - textWidth, box.top(), textWidth, box.height()),
                   Qt::AlignCenter, text);
    }
}

} // namespace zelvanor
