/*
 * Lays out two child cards by hand, without a QLayout. place() computes the height for a given
 * width and, when asked, also sets the cards' geometry. heightForWidth, resizeEvent and the
 * LayoutRequest handling all share that one calculation.
 */
#include "app/widgets/card_pair.h"

#include <QEvent>
#include <QLayout>

#include <algorithm>

namespace zelvanor {

CardPair::CardPair(QWidget *first, QWidget *second, int firstShare, int secondShare,
                   int sideBySideAbove, QWidget *parent)
    : QWidget(parent), m_first(first), m_second(second), m_firstShare(firstShare),
      m_secondShare(secondShare), m_sideBySideAbove(sideBySideAbove)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets a parent layout give the pair the height its current width needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_first->setParent(this);
    m_second->setParent(this);
    // A card's new size hint (a list that grows) reaches this as a LayoutRequest.
}

int CardPair::heightAt(const QWidget *card, int width)
{
    // Asks the card first, then its layout, and falls back to the size hint's height.
    if (card->hasHeightForWidth())
        return card->heightForWidth(width);
    if (card->layout() && card->layout()->hasHeightForWidth())
        return card->layout()->totalHeightForWidth(width);
    return card->sizeHint().height();
}

int CardPair::place(int width, bool apply) const
{
    if (width > m_sideBySideAbove) {
        const int room = width - kGap;
        // Example: width 1000 with shares 16 and 10 leaves 984 px of room, 605 for the first card
        // and 379 for the second.
        const int firstWidth = room * m_firstShare / (m_firstShare + m_secondShare);
        const int secondWidth = room - firstWidth;
        const int h = std::max(heightAt(m_first, firstWidth), heightAt(m_second, secondWidth));
        if (apply) {
            // The first at the start side: the right edge, right to left.
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const int firstX = rtl ? width - firstWidth : 0;
            const int secondX = rtl ? 0 : firstWidth + kGap;
            m_first->setGeometry(firstX, 0, firstWidth, h);
            m_second->setGeometry(secondX, 0, secondWidth, h);
        }
        return h;
    }
    const int h1 = heightAt(m_first, width);
    const int h2 = heightAt(m_second, width);
    if (apply) {
        m_first->setGeometry(0, 0, width, h1);
        m_second->setGeometry(0, h1 + kGap, width, h2);
    }
    return h1 + kGap + h2;
}

int CardPair::heightForWidth(int width) const
{
    return place(width, false);
}

QSize CardPair::sizeHint() const
{
    // The width is the threshold itself; the height is for the current width, at least 1.
    return {m_sideBySideAbove, heightForWidth(std::max(width(), 1))};
}

QSize CardPair::minimumSizeHint() const
{
    // Zero, so a parent layout may shrink the pair below any card's hint.
    return {0, 0};
}

void CardPair::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}

bool CardPair::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // Tells the parent layout to ask heightForWidth again, then re-places the cards at the
        // current width.
        updateGeometry();
        place(width(), true);
    }
    return QWidget::event(event);
}

} // namespace zelvanor
