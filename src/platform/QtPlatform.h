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
// Also asks the X11 platform to send the windows' pictures over its connection rather than
// through shared memory (unless the user set QT_XCB_NO_MITSHM): the clock's pictures are small,
// and shared memory costs a round trip to the X server at every repaint, which wakes the
// program's threads a second time each second.
void ChooseQtPlatform();
// Takes back from the environment what ChooseQtPlatform added only for this process, so that
// the programs it starts do not inherit it; once the QApplication is made.
void KeepQtChoicesToThisProcess();

} // namespace zt
