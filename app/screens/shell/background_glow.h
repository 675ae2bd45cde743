#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace zelvanor {

// The two slowly moving glows behind the shell's content; it never takes pointer input.
//
// The glows drift a few pixels a second across gradients that change by one colour level every
// twenty pixels or so, so a new picture each second moves them as smoothly as the eye can see;
// every step repaints the whole window (the content lies over the glow), so a faster rate
// would only cost. The picture is drawn once per step and copied for every other repaint. A
// hidden or minimised window draws nothing.
class BackgroundGlow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStepMs = 1000;
    static constexpr int kCycleMs = 20000; // 0 to 1 and back, 10 s each way

    explicit BackgroundGlow(QWidget *parent = nullptr);

    // The eased position of the glows now, 0 to 1 and back.
    qreal phase() const;
    // How many pictures have been drawn (one per step while shown).
    int picturesDrawn() const { return m_pictures; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void step();
    bool onScreen() const;
    void drawPicture();

    QTimer m_step;
    QElapsedTimer m_clock; // runs while shown
    qint64 m_shownMs = 0;  // time shown before the clock's current run
    QImage m_picture;
    int m_pictures = 0;
};

} // namespace zelvanor
