#pragma once

#include <QPointer>
#include <QWidget>

namespace zelvanor::engine {

class Engine;

// The view the host embeds: it holds the application's root widget and reports drawn frames.
class EngineView : public QWidget
{
    Q_OBJECT
public:
    explicit EngineView(Engine &engine, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void adoptRoot(QWidget *root);

    Engine &m_engine;
    QPointer<QWidget> m_root;
};

} // namespace zelvanor::engine
