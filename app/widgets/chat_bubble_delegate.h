#pragma once

#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace zelvanor {

// Draws one message of a ChatThreadModel as a bubble: the user's own on the left in violet,
// the other side's on the right on the raised surface, each with its sender line above the
// text. A row's height is guessed from its text's length until the row is measured (measure(),
// which the list calls for the rows in and near its view), so a thread of any length is laid
// out without measuring every text; measured sizes are kept while the wrap width stays.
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
    // Measures the row's text if it was not yet; returns how much its height differs from the
    // guess sizeHint gave until now (0 when it was measured already).
    int measure(const QModelIndex &index) const;
    bool isMeasured(const QModelIndex &index) const;
    // How many texts have been measured at the current width.
    qsizetype measuredCount() const { return m_textSizes.size(); }

private:
    int maxBubbleWidth() const;
    int wrapWidth() const { return maxBubbleWidth() - 2 * kPaddingX; }
    void forgetSizesUnlessWrapIs(int wrapWidth) const;
    QSize textSize(const QString &text, int wrapWidth) const;
    int guessedTextHeight(const QString &text, int wrapWidth) const;
    int rowHeight(int textHeight) const;
    int senderWidth(const QString &senderLine) const;

    QAbstractItemView *m_view;
    QFont m_senderFont;
    QFont m_textFont;
    qreal m_averageCharWidth;
    int m_lineHeight;
    mutable int m_cachedWrapWidth = -1;
    mutable QHash<QString, QSize> m_textSizes;
    mutable QHash<QString, int> m_senderWidths;
};

} // namespace zelvanor
