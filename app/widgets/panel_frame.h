#pragma once

#include <QColor>
#include <QWidget>

namespace zelvanor {

// A rounded panel with a fill and a one-pixel border (none when the border is transparent).
class PanelFrame : public QWidget
{
public:
    PanelFrame(QColor fill, QColor border, qreal radius = 14, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};

} // namespace zelvanor
