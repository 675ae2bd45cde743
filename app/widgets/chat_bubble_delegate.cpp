/*
 * Paints chat rows and decides their heights in two steps. sizeHint answers from a cache of
 * measured text sizes or, for unmeasured rows, from a cheap line-count guess. measure() does the
 * real font measurement and reports the difference from the guess. The cache is keyed by text and
 * holds for one wrap width only, which follows the viewport width, so a change of wrap width
 * empties it. paint() measures any row it meets unmeasured and queues sizeHintChanged so the view
 * lays that row out again.
 */
#include "app/widgets/chat_bubble_delegate.h"

#include "app/theme/app_theme.h"
#include "app/widgets/chat_thread_model.h"
#include "app/widgets/ui_font.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace zelvanor {

namespace {

constexpr int kTextFlags = Qt::AlignAbsolute | Qt::AlignRight | Qt::TextWordWrap;

} // namespace

ChatBubbleDelegate::ChatBubbleDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view), m_view(view), m_senderFont(uiFont(view->font(), 11, QFont::Bold)),
      m_textFont(uiFont(view->font(), 13.5))
{
    const QFontMetrics metrics(m_textFont);
    const QString sample = QStringLiteral("رسالة عن الطلبية والبضاعة الواصلة اليوم");
    // The average advance per character of a typical Arabic sentence, used only by the height
    // guess.
    m_averageCharWidth = qreal(metrics.horizontalAdvance(sample)) / sample.size();
    // An unbounded rect keeps the sample on one line, so this is the height of a single line.
    m_lineHeight = metrics.boundingRect(QRect(0, 0, INT_MAX, INT_MAX), kTextFlags, sample).height();
}

int ChatBubbleDelegate::maxBubbleWidth() const
{
    // A view not shown yet has no width of its own: measure as in any view wide enough.
    if (!m_view->isVisible())
        return kMaxBubbleWidth;
    const int room = m_view->viewport()->width() - 2 * kListPadding;
    // Kept between 68 and 340 px: a 300 px viewport gives 268, a 500 px one gives 340.
    return std::clamp(room, 2 * kPaddingX + 40, kMaxBubbleWidth);
}

void ChatBubbleDelegate::forgetSizesUnlessWrapIs(int wrapWidth) const
{
    if (wrapWidth != m_cachedWrapWidth) {
        // Sizes measured at another wrap width no longer hold. Sender widths do not wrap, so they
        // are kept.
        m_textSizes.clear();
        m_cachedWrapWidth = wrapWidth;
    }
}

QSize ChatBubbleDelegate::textSize(const QString &text, int wrapWidth) const
{
    forgetSizesUnlessWrapIs(wrapWidth);
    const auto known = m_textSizes.constFind(text);
    if (known != m_textSizes.cend())
        return *known;
    const QSize size = QFontMetrics(m_textFont)
                           .boundingRect(QRect(0, 0, wrapWidth, INT_MAX), kTextFlags, text)
                           .size();
    m_textSizes.insert(text, size);
    return size;
}

int ChatBubbleDelegate::senderWidth(const QString &senderLine) const
{
    const auto known = m_senderWidths.constFind(senderLine);
    if (known != m_senderWidths.cend())
        return *known;
    const int width = QFontMetrics(m_senderFont).horizontalAdvance(senderLine);
    m_senderWidths.insert(senderLine, width);
    return width;
}

QSize ChatBubbleDelegate::bubbleSize(const QString &text, const QString &senderLine) const
{
    const int maxWidth = maxBubbleWidth();
    const int wrapWidth = maxWidth - 2 * kPaddingX;
    const QSize body = textSize(text, wrapWidth);
    // The wider of the text and the sender line, never past the wrap width. Text 120 and sender 80
    // at wrap 312 give 120, a bubble 148 px wide.
    const int inner = std::min(wrapWidth, std::max(body.width(), senderWidth(senderLine)));
    const int height =
        kPaddingY + QFontMetrics(m_senderFont).height() + kSenderGap + body.height() + kPaddingY;
    return {inner + 2 * kPaddingX, height};
}

// Lines of Arabic text at the average width of its letters; a guess only, until measured.
int ChatBubbleDelegate::guessedTextHeight(const QString &text, int wrapWidth) const
{
    int lines = 0;
    for (const QStringView paragraph : QStringView(text).split(QLatin1Char('\n')))
        lines += std::max(1, int(std::ceil(paragraph.size() * m_averageCharWidth / wrapWidth)));
    return lines * m_lineHeight;
}

int ChatBubbleDelegate::rowHeight(int textHeight) const
{
    // kGapBelow is part of the row, not of the bubble, and makes the space between bubbles.
    return kPaddingY + QFontMetrics(m_senderFont).height() + kSenderGap + textHeight + kPaddingY +
           kGapBelow;
}

QSize ChatBubbleDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int wrap = wrapWidth();
    forgetSizesUnlessWrapIs(wrap);
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto known = m_textSizes.constFind(text);
    const int textHeight =
        known != m_textSizes.cend() ? known->height() : guessedTextHeight(text, wrap);
    // Never measures here, so laying out a long thread stays cheap; the width is the viewport's.
    return {m_view->viewport()->width(), rowHeight(textHeight)};
}

bool ChatBubbleDelegate::isMeasured(const QModelIndex &index) const
{
    forgetSizesUnlessWrapIs(wrapWidth());
    return m_textSizes.contains(index.data(Qt::DisplayRole).toString());
}

int ChatBubbleDelegate::measure(const QModelIndex &index) const
{
    if (isMeasured(index))
        return 0;
    const int wrap = wrapWidth();
    const QString text = index.data(Qt::DisplayRole).toString();
    // Measures and caches the text, then returns the true height minus the guess, which is
    // positive when the guess was short.
    return textSize(text, wrap).height() - guessedTextHeight(text, wrap);
}

void ChatBubbleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const AppPalette &p = AppTheme::of(m_view);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString sender = index.data(ChatThreadModel::senderLineRole).toString();
    const bool own = index.data(ChatThreadModel::ownRole).toBool();
    // A row painted before the list measured it: its row is laid out again at its true height.
    if (const int change = measure(index); change != 0)
        QMetaObject::invokeMethod(
            const_cast<ChatBubbleDelegate *>(this),
            [self = const_cast<ChatBubbleDelegate *>(this), at = QPersistentModelIndex(index)] {
                // The persistent index goes invalid if the row was removed before the queued call
                // runs.
                if (at.isValid())
                    emit self->sizeHintChanged(at);
            },
            Qt::QueuedConnection);
    const QSize size = bubbleSize(text, sender);
    // Right to left: the user's own messages at the line's end (left), the other side's at
    // its start (right). Painter coordinates are never mirrored.
    const QRect row = option.rect.adjusted(kListPadding, 0, -kListPadding, 0);
    // Own bubbles hug the row's left edge; the others end at its right edge.
    const int x = own ? row.left() : row.right() + 1 - size.width();
    const QRect bubble(x, row.top(), size.width(), size.height());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setLayoutDirection(Qt::RightToLeft);
    painter->setPen(Qt::NoPen);
    painter->setBrush(own ? p.accent : p.surfaceHigh);
    painter->drawRoundedRect(QRectF(bubble), kRadius, kRadius);

    const QRect inner = bubble.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    QColor senderColour = own ? QColor(Qt::white) : p.textSecondary;
    // The sender line on own bubbles is white at 75 % opacity.
    if (own)
        senderColour.setAlphaF(0.75f);
    painter->setFont(m_senderFont);
    painter->setPen(senderColour);
    const int senderHeight = QFontMetrics(m_senderFont).height();
    painter->drawText(QRect(inner.left(), inner.top(), inner.width(), senderHeight),
                      Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, sender);
    painter->setFont(m_textFont);
    painter->setPen(own ? QColor(Qt::white) : p.textPrimary);
    painter->drawText(inner.adjusted(0, senderHeight + kSenderGap, 0, 0), kTextFlags, text);
    painter->restore();
}

} // namespace zelvanor
