#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace zt {

class TDM;

// The program's own addresses behind "Home page" and "Bag report".
extern const char *const kHomePageUrl;
extern const char *const kBugReportUrl;

// A program and its arguments, started without a shell.
struct TCommandLine {
    QString program;
    QStringList arguments;
    bool operator==(const TCommandLine &) const = default;
};

// The desktop's date and time settings: GNOME's or KDE's settings page, else `timedatectl`
// in the first terminal found. nullopt when the machine has none of them.
std::optional<TCommandLine> SystemDateTimeCommand(const std::function<bool(const QString &)> &programExists);

// The popup-menu commands. Each runs through the platform's launcher and window manager, so
// tests put fakes there.
void SystemDateTime(); // failures are ignored
void MinimizeAllWindows(); // every other program's ordinary window
void OpenHomePage(); // failures are shown as an "Error" notice
void OpenBugReport();
void ShowAbout(QWidget *parent = nullptr); // modal

// The About window: the program's name, version, a short disclaimer and Close.
QDialog *CreateAboutWindow(QWidget *parent = nullptr);

// Connects "System DateTime", "Minimize All Windows", "Home page", "Bag report" and "About"
// of the popup menu to their commands and enables them.
void ConnectMenuCommands(TDM &dm);

} // namespace zt
