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

void ChooseQtPlatform()
{
    const QByteArray platform
        = QtPlatformFor(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace zt
