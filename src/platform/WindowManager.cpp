/*
 * Picks windows by title or for minimising from the list a WindowManager gives, and holds the
 * manager in use. The choice works on plain data and a passed-in manager, so it needs no display
 * of its own.
 */
#include "platform/WindowManager.h"

#include <QGuiApplication>
#include <QWindow>

namespace zt {

bool ShouldMinimize(const TopLevelWindow &window, const QSet<WindowId> &ours, qint64 ourPid)
{
    if (window.kind != TopLevelWindow::Normal && window.kind != TopLevelWindow::Dialog)
        return false;
    if (!window.viewable || window.minimised || window.above)
        return false;
    // An unknown process is -1 on both sides, so without the test for ourPid >= 0 every window
    // that tells no process would count as ours.
    return !ours.contains(window.id) && !(ourPid >= 0 && window.pid == ourPid);
}

QList<TopLevelWindow> FindWindowsByTitle(WindowManager &manager, const QString &title)
{
    QList<TopLevelWindow> found;
    for (const TopLevelWindow &w : manager.topLevelWindows()) {
        if (w.title == title)
            found << w;
    }
    return found;
}

int MinimizeAllWindows(WindowManager &manager, const QSet<WindowId> &ours, qint64 ourPid)
{
    // Counts requests that were sent, not windows that did minimise.
    int asked = 0;
    for (const TopLevelWindow &w : manager.topLevelWindows()) {
        if (ShouldMinimize(w, ours, ourPid) && manager.iconify(w.id))
            ++asked;
    }
    return asked;
}

QSet<WindowId> OwnWindowIds()
{
    QSet<WindowId> ids;
    // Only on the xcb platform is winId() an X window ID that can be compared with the listed
    // ones.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return ids;
    for (const QWindow *w : QGuiApplication::topLevelWindows()) {
        // Only windows that already have a native window: asking others for their ID would
        // create one.
        if (w->handle())
            ids.insert(WindowId(w->winId()));
    }
    return ids;
}

namespace {
WindowManager *g_manager = nullptr;
} // namespace

WindowManager &windowManager()
{
    if (g_manager)
        return *g_manager;
    // Created at the first call without an installed manager, then kept, so restoring with nullptr
    // returns to the same object.
    static const std::unique_ptr<WindowManager> x11 = CreateX11WindowManager();
    return *x11;
}

void setWindowManager(WindowManager *manager)
{
    g_manager = manager;
}

} // namespace zt
