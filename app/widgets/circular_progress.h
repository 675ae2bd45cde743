#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zelvanor {

// An indeterminate circular progress indicator in the accent colour.
class CircularProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgress(QWidget *parent = nullptr, int diameter = 36, qreal strokeWidth = 4);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }
    // An own colour (the busy button's white spinner); invalid: the theme's accent.
    void setColor(const QColor &color);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    qreal m_strokeWidth;
    QColor m_color;
    QVariantAnimation *m_spin;
};

} // namespace zelvanor
