#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

// The two slowly moving glows behind the shell's content; it never takes pointer input.
class BackgroundGlow : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundGlow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation m_glow; // 0 to 1 and back, 10 s each way
};

} // namespace zelvanor
