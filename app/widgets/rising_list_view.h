#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QListView>
#include <QTimer>

#include <functional>

namespace zelvanor {

// A long list that builds only the rows on screen (model/view), with the row effects the
// screens' widget lists have: each row rises in over 400 ms when it is first painted, after
// a delay by its position, and a hoverable row lifts under the pointer over 160 ms. The
// delegate reads both progresses while painting. No selection, no frame, see-through.
//
//   auto *view = new RisingListView([](int row) { return qMin(row, 8) * 60; });
//   view->setModel(&model);
//   view->setItemDelegate(new MyRowDelegate(view));
class RisingListView : public QListView
{
    Q_OBJECT
public:
    using Delay = std::function<int(int row)>;

    explicit RisingListView(Delay entranceDelayMs, QWidget *parent = nullptr);

    // The entrance (0..1, eased) and the hover lift (0..1, eased) of a row.
    qreal entranceProgress(int row) const;
    qreal hoverProgress(int row) const;
    int hoveredRow() const { return m_hoveredRow; }
    void setHoverEnabled(bool enabled);
    // Rows enter afresh (a new list).
    void restartEntrances();

    static constexpr int kRiseMs = 400;
    static constexpr int kHoverMs = 160;
    static constexpr qreal kRise = 12;

protected:
    // Whether the row under the pointer lifts; every row by default.
    virtual bool isHoverable(const QModelIndex &index) const;
    // What a row's entrance belongs to: its position by default; a list whose rows move (new
    // ones on top) names the record so that a row shown once never enters again.
    virtual qint64 entranceKey(int row) const;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();
    void setHovered(int row);

    Delay m_delay;
    bool m_hoverEnabled = true;
    QElapsedTimer m_clock;
    struct Entrance
    {
        qint64 firstSeenMs; // when the row was first painted
        int delayMs;
    };
    mutable QHash<qint64, Entrance> m_entrances; // by entranceKey
    QHash<int, qreal> m_hover;                   // row -> lift progress
    int m_hoveredRow = -1;
    QTimer m_animationTick;
};

} // namespace zelvanor
