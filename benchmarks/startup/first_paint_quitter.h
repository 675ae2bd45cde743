#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

// Quits the program once the watched window is visible and has painted its first frame.
class FirstPaintQuitter : public QObject
{
public:
    explicit FirstPaintQuitter(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint ||
            event->type() == QEvent::Expose) {
            if (window->isVisible() && !m_quitting) {
                m_quitting = true;
                // After this frame has gone out.
                QTimer::singleShot(0, window, [window] { window->close(); QCoreApplication::quit(); });
            }
        }
        return false;
    }

private:
    bool m_quitting = false;
};
