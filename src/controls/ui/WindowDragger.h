#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QMouseEvent;
class QWidget;

namespace zt {

// Moves a frameless window with the mouse as if its title bar were dragged: through the
// window manager where it can, else by following the mouse ourselves. The clock, the stickers
// and the reminder windows all move this way.
class WindowDragger : public QObject {
    Q_OBJECT
public:
    explicit WindowDragger(QWidget *window);

    // A left press on the widget drags the window; the widget's mouse events are taken.
    void watch(QWidget *widget);
    // On: a press starts a move only once the mouse has left the drag distance, so that a
    // double click stays one. Off (the default): the press starts it.
    void setStartDistance(bool on) { m_startDistance = on; }

    // For a window that reads its own mouse events. A left press arms the drag.
    void press(const QMouseEvent *event);
    // Follows a drag, or starts the armed one; true when the move belonged to a drag.
    bool follow(const QMouseEvent *event);
    // Ends the press; true when a move of our own hand ended (moveFinished was sent).
    bool release();
    // Forgets the press and any move, without a moveFinished.
    void cancel();

Q_SIGNALS:
    // A move ended: ours at the release, the window manager's once the window's moves have
    // settled with the buttons up (it sends no end of its own).
    void moveFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(const QPoint &globalNow);

    QWidget *m_window;
    bool m_startDistance = false;
    bool m_pressed = false;
    QPoint m_pressGlobal;
    bool m_manual = false;
    QPoint m_offset;
    bool m_systemMove = false;
    QTimer m_moveEnd;
};

} // namespace zt
