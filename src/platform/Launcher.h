#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace zt {

// Starts other programs and opens addresses in the desktop's programs for them.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Whether a program of this name is on the search path.
    virtual bool programExists(const QString &program) const = 0;
    // Starts the program on its own, with the arguments as they are (no shell); false when it
    // could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Opens a web page, a mail link or a file in the desktop's program for it.
    virtual bool openUrl(const QUrl &url) = 0;
};

class SystemLauncher final : public Launcher {
public:
    bool programExists(const QString &program) const override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
};

// The launcher the program uses (not owned; nullptr restores the system one).
Launcher &launcher();
void setLauncher(Launcher *launcher);

} // namespace zt
