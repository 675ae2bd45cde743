#pragma once

#include <QWidget>

namespace zelvanor {

// A list's card: the surface colour with a hairline border and rounded corners (16 px unless
// told). Its layout holds the content.
class SurfaceCard : public QWidget
{
    Q_OBJECT
public:
    explicit SurfaceCard(QWidget *parent = nullptr, qreal cornerRadius = 16);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
};

} // namespace zelvanor
