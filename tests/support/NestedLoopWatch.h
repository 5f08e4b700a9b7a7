#pragma once

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

namespace zt::test {

// Counts the turns of an event loop run inside another one while it lives, and ends any modal
// dialog such a loop shows, so that a window that nests fails its test instead of hanging it.
class NestedLoopWatch {
public:
    NestedLoopWatch()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_nested += QThread::currentThread()->loopLevel() > 0;
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        });
        m_timer.start();
    }
    int nested() const { return m_nested; }

private:
    QTimer m_timer;
    int m_nested = 0;
};

} // namespace zt::test
