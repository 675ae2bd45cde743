#pragma once

#include <QWidget>

namespace zelvanor {

// A card on the surface colour with a hairline border and rounded corners (16 px unless told).
// Its layout holds the content; content that reaches the corners should be see-through there.
class SurfaceCard : public QWidget
{
    Q_OBJECT
public:
    explicit SurfaceCard(QWidget *parent = nullptr);
    explicit SurfaceCard(qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius = 16;
};

} // namespace zelvanor
