#pragma once

#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace zelvanor {

// Draws one message of a ChatThreadModel as a bubble: the user's own on the left in violet,
// the other side's on the right on the raised surface, each with its sender line above the
// text. Sizes are measured once per text and kept while the wrap width stays the same, so a
// long thread is laid out again cheaply.
class ChatBubbleDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kListPadding = 16;
    static constexpr int kMaxBubbleWidth = 340;
    static constexpr int kPaddingX = 14;
    static constexpr int kPaddingY = 10;
    static constexpr int kRadius = 14;
    static constexpr int kGapBelow = 10;
    static constexpr int kSenderGap = 3;

    explicit ChatBubbleDelegate(QAbstractItemView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The bubble's size for a text and a sender line in a view of the current width.
    QSize bubbleSize(const QString &text, const QString &senderLine) const;

private:
    int maxBubbleWidth() const;
    QSize textSize(const QString &text, int wrapWidth) const;
    int senderWidth(const QString &senderLine) const;

    QAbstractItemView *m_view;
    QFont m_senderFont;
    QFont m_textFont;
    mutable int m_cachedWrapWidth = -1;
    mutable QHash<QString, QSize> m_textSizes;
    mutable QHash<QString, int> m_senderWidths;
};

} // namespace zelvanor
