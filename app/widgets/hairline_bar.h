#pragma once

#include <QWidget>

namespace zelvanor {

// A see-through bar with the theme's hairline along one edge: a header over a page or a card
// (line under it), or a bar under a list (line over it). Lay its content out inside it.
class HairlineBar : public QWidget
{
    Q_OBJECT
public:
    enum class Edge { top, bottom };

    explicit HairlineBar(Edge edge, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Edge m_edge;
};

} // namespace zelvanor
