#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace zt {

using WindowId = quint32;

// What the desktop's window manager tells about one top-level window.
struct TopLevelWindow {
    enum Kind { Normal, Dialog, Desktop, Dock, Other };
    WindowId id = 0;
    Kind kind = Normal; // windows that name no kind count as normal
    bool viewable = true; // mapped on the current desktop
    bool minimised = false;
    bool above = false; // kept above the other windows
    qint64 pid = -1; // -1 when the window does not tell
    QString title; // _NET_WM_NAME, else WM_NAME
};

// The desktop's window manager: lists the top-level windows, iconifies and closes them.
class WindowManager {
public:
    virtual ~WindowManager() = default;
    // The managed top-level windows; empty when no window manager answers.
    virtual QList<TopLevelWindow> topLevelWindows() = 0;
    // Asks the window manager to iconify the window; false when the request could not be sent.
    virtual bool iconify(WindowId id) = 0;
    // Asks the window to close as its own close button would (the window manager's
    // _NET_CLOSE_WINDOW, else the window's WM_DELETE_WINDOW); never kills its program.
    // False when the request could not be sent.
    virtual bool closeWindow(WindowId) { return false; }
};

// Through EWMH on the X display of $DISPLAY; without a display it sees no windows.
std::unique_ptr<WindowManager> CreateX11WindowManager();

// The window manager the program uses (not owned; nullptr restores the X11 one).
WindowManager &windowManager();
void setWindowManager(WindowManager *manager);

// The top-level windows whose title is exactly `title`, in the window manager's order.
QList<TopLevelWindow> FindWindowsByTitle(WindowManager &manager, const QString &title);

// Whether "Minimize All Windows" iconifies the window: a normal window or dialog that is
// visible, not minimised and not kept above the others, and belongs neither to this program
// (by its ID or its process) nor to the desktop or a panel.
bool ShouldMinimize(const TopLevelWindow &window, const QSet<WindowId> &ours, qint64 ourPid);

// Iconifies every window that qualifies; returns how many were asked.
int MinimizeAllWindows(WindowManager &manager, const QSet<WindowId> &ours, qint64 ourPid);

// The X window IDs of this program's own top-level windows (none off the X11 platform).
QSet<WindowId> OwnWindowIds();

} // namespace zt
