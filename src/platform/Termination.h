#pragma once

#include <QObject>
#include <functional>

namespace zt {

// SIGTERM (log-out, `kill`) and SIGINT ask the program to close. Installed first thing, so a
// signal that comes while the first files load is kept, not answered by the default action.
// Once a signal came, the process ends within a second even when the main thread cannot
// answer (a long load, a call that hangs): every file is written whole or not at all, so
// ending there loses nothing that was saved. A close that has begun gets a few seconds more
// to write its closing line and files.
void InstallTerminationSignals();

// Calls `close` on the thread of `context` for a termination signal, one that came before
// this call included. `close` should end the message loop.
void OnTerminationSignal(QObject *context, std::function<void()> close);

} // namespace zt
