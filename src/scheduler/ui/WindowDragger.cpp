/*
 * Moves a window by its watched widgets. A left press first asks the window system to do the move;
 * if it declines, or no native window exists yet, the mouse events that follow move the window
 * here until release.
 */
#include "scheduler/ui/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace zt {

WindowDragger::WindowDragger(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void WindowDragger::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        QWindow *handle = m_window->windowHandle();
        if (handle && handle->startSystemMove())
            return true;
        m_dragging = true;
        // The grip point within the window: pressed at (500, 300) with the window at (420, 280)
        // gives (80, 20), which MouseMove subtracts again.
        m_offset = e->globalPosition().toPoint() - m_window->pos();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            m_window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_offset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zt
