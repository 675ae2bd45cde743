#pragma once

#include <QWidget>

namespace zelvanor {

// A list's card: the surface colour with a hairline border and corners of 16 px. Its layout
// holds the content.
class SurfaceCard : public QWidget
{
    Q_OBJECT
public:
    explicit SurfaceCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zelvanor
