#pragma once

#include <QByteArray>

namespace zt {

// The clock places itself, stacks over other windows and is shaped to its face, none of which
// Wayland gives a client: on a Wayland session it runs through XWayland. Returns the Qt
// platform to ask for ("xcb"), or nothing to leave Qt's own choice, which is also kept when
// the user chose one in QT_QPA_PLATFORM.
QByteArray QtPlatformFor(
    const QByteArray &qpaPlatform, const QByteArray &waylandDisplay, const QByteArray &sessionType);

// Sets QT_QPA_PLATFORM by that rule from the environment; before the QApplication is made.
void ChooseQtPlatform();

} // namespace zt
