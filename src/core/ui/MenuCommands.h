#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QWidget;

namespace zt {

class Launcher;
class TDM;
class TWindowHub;
class WindowManager;

// A program and its arguments, started without a shell.
struct TCommandLine {
    QString program;
    QStringList arguments;
    bool operator==(const TCommandLine &) const = default;
};

// The desktop's date and time settings: GNOME's or KDE's settings page, else `timedatectl`
// in the first terminal found. nullopt when the machine has none of them.
std::optional<TCommandLine> SystemDateTimeCommand(const std::function<bool(const QString &)> &programExists);

// The user guide's places, in the order they are tried: doc/zentick.html beside the program,
// then the installed documentation folder.
QStringList UserGuideFiles();
// The first of the files that exists as a file:// address with the fragment (without "#"),
// or an empty address when none exists.
QUrl UserGuideUrl(const QStringList &files, const QString &fragment = {});

// The popup-menu commands, run through the launcher or window manager given. A command that
// cannot do its work says so in an "Error" notice.
void SystemDateTime(Launcher &launcher);
void MinimizeAllWindows(WindowManager &manager); // every other program's ordinary window
// The user guide, and its section on reporting problems, in the desktop's viewer.
void OpenHomePage(Launcher &launcher, const QStringList &guideFiles = UserGuideFiles());
void OpenBugReport(Launcher &launcher, const QStringList &guideFiles = UserGuideFiles());

// The About window: the program's name, version, a short disclaimer and Close.
QDialog *CreateAboutWindow(QWidget *parent = nullptr);

// The menu items that open a window, with the window's name in the hub.
std::vector<std::pair<QAction *, const char *>> MenuWindows(const TDM &dm);

// Connects "System DateTime", "Minimize All Windows", "Home page" and "Bag report" of the
// popup menu to their commands, and the window items to the hub's windows of MenuWindows(),
// and enables them. Window items whose name the hub does not have yet stay disabled, so the
// hub's entries come first.
void ConnectMenuCommands(TDM &dm, TWindowHub &windows, Launcher &launcher, WindowManager &manager,
    const QStringList &guideFiles = UserGuideFiles());

} // namespace zt
