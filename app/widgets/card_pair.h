#pragma once

#include <QWidget>

namespace zelvanor {

// Two cards that stand side by side, equally tall, in a given proportion (the first at the
// start side, right to left) when the width is above `sideBySideAbove`, and are stacked, first
// on top, otherwise; 16 px apart either way.
//
//   new CardPair(chartCard, paymentsCard, 16, 10);   // side by side above 820 px
class CardPair : public QWidget
{
    Q_OBJECT
public:
    CardPair(QWidget *first, QWidget *second, int firstShare, int secondShare,
             int sideBySideAbove = 820, QWidget *parent = nullptr);

    bool sideBySide() const { return width() > m_sideBySideAbove; }
    QWidget *first() const { return m_first; }
    QWidget *second() const { return m_second; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kGap = 16;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    int place(int width, bool apply) const;
    static int heightAt(const QWidget *card, int width);

    QWidget *m_first;
    QWidget *m_second;
    int m_firstShare;
    int m_secondShare;
    int m_sideBySideAbove;
};

} // namespace zelvanor
