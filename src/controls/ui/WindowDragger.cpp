/*
 * Turns mouse events into moves of a window. They arrive through the filter on watched widgets, or
 * from a window that calls press(), follow() and release() itself. The press leads to begin(), at
 * once or past the drag distance, which asks the window manager first and otherwise moves the
 * window by hand. A move by hand ends in release(), the window manager's when a timer runs out.
 */
#include "controls/ui/WindowDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace zt {

namespace {
// How long the window must stay put, with the buttons up, for a window manager's move to end.
constexpr int kMoveSettleMs = 250;
} // namespace

WindowDragger::WindowDragger(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_moveEnd.setInterval(kMoveSettleMs);
    m_moveEnd.setSingleShot(true);
    connect(&m_moveEnd, &QTimer::timeout, this, [this] {
        // A button still down may mean the mouse is only resting, so wait another round.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            m_moveEnd.start();
            return;
        }
        m_systemMove = false;
        Q_EMIT moveFinished();
    });
    // Each move of the window manager's puts its end off.
    window->installEventFilter(this);
}

void WindowDragger::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

void WindowDragger::press(const QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressGlobal = e->globalPosition().toPoint();
    if (!m_startDistance)
        begin(m_pressGlobal);
}

void WindowDragger::begin(const QPoint &globalNow)
{
    // The press is used up whichever way the move goes, so follow() cannot begin it twice.
    m_pressed = false;
    if (QWindow *handle = m_window->windowHandle(); handle && handle->startSystemMove()) {
        m_systemMove = true;
        m_moveEnd.start();
        return;
    }
    m_manual = true;
    // A press at 510,320 on a window at 500,300 gives 10,20; a mouse at 540,330 then puts the
    // window at 530,310.
    m_offset = m_pressGlobal - m_window->pos();
    m_window->move(globalNow - m_offset);
}

bool WindowDragger::follow(const QMouseEvent *e)
{
    const QPoint now = e->globalPosition().toPoint();
    if (m_manual) {
        m_window->move(now - m_offset);
        return true;
    }
    if (m_pressed && (e->buttons() & Qt::LeftButton)) {
        if ((now - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
            begin(now);
        return true;
    }
    return false;
}

bool WindowDragger::release()
{
    m_pressed = false;
    // A window manager's move is not reported here; the timer does that.
    if (!m_manual)
        return false;
    m_manual = false;
    Q_EMIT moveFinished();
    return true;
}

void WindowDragger::cancel()
{
    m_pressed = m_manual = m_systemMove = false;
    m_moveEnd.stop();
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Move && m_systemMove)
            m_moveEnd.start();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        press(e);
        return true;
    }
    case QEvent::MouseMove:
        if (follow(static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed || m_manual) {
            release();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zt
