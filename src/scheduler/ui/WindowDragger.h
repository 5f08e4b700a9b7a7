#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace zt {

// Pressing the left mouse button on any of the watched widgets moves their window with the
// mouse, as if its title bar were dragged: through the window manager where it can, else by
// following the mouse ourselves.
class WindowDragger : public QObject {
    Q_OBJECT
public:
    explicit WindowDragger(QWidget *window);
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_dragging = false;
    QPoint m_offset;
};

} // namespace zt
