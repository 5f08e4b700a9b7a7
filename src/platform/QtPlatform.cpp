/*
 * Settles Qt's display settings through environment variables: ChooseQtPlatform() writes them
 * before Qt reads them, and KeepQtChoicesToThisProcess() takes one of them back afterwards.
 */
#include "platform/QtPlatform.h"

#include <QtGlobal>

namespace zt {

QByteArray QtPlatformFor(
    const QByteArray &qpaPlatform, const QByteArray &waylandDisplay, const QByteArray &sessionType)
{
    if (!qpaPlatform.isEmpty())
        return {};
    if (!waylandDisplay.isEmpty() || sessionType.toLower() == "wayland")
        return QByteArrayLiteral("xcb");
    return {};
}

namespace {
// Set only when the variable was added here, so a value the user chose is not removed.
bool g_setNoShm = false;
} // namespace

void ChooseQtPlatform()
{
    const QByteArray platform
        = QtPlatformFor(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
        g_setNoShm = true;
    }
}

void KeepQtChoicesToThisProcess()
{
    if (g_setNoShm)
        qunsetenv("QT_XCB_NO_MITSHM");
    g_setNoShm = false;
}

} // namespace zt
