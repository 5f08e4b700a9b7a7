/*
 * Passes program lookup, process start and URL opening to Qt's static functions, behind one
 * replaceable launcher pointer.
 */
#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace zt {

bool SystemLauncher::programExists(const QString &program) const
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool SystemLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool SystemLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace {
SystemLauncher g_systemLauncher;
// Never null, so launcher() dereferences it unchecked.
Launcher *g_launcher = &g_systemLauncher;
} // namespace

Launcher &launcher()
{
    return *g_launcher;
}

void setLauncher(Launcher *l)
{
    // The pointer is swapped without a lock and nothing is deleted; `l` must outlive its use here.
    g_launcher = l ? l : &g_systemLauncher;
}

} // namespace zt
