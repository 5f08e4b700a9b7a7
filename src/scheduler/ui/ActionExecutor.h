#pragma once

#include "scheduler/EventExecutor.h"

#include <QString>
#include <functional>

namespace zt {

class ReminderDisplay;

// The executor of the program: for an active event, the tray alert, the log line, the
// event's sounds and then its action. Errors of an action are shown as "Error" notices and
// go no further.
//
// Decisions this class makes:
// - "Run application" starts the program and returns at once unless the event waits for
//   completion; waiting keeps the user interface working while the scheduler is stopped.
//   (Waiting in every case would keep the scheduler tick that ran the event from ending for
//   as long as the started program runs.)
// - "Open as" Minimized or Hidden iconifies the started program's windows when they appear
//   (the window manager offers no hiding); Maximized starts it normally.
// - A shutdown kind outside 0..3 asks nothing and does nothing; kind 3 powers off.
class TActionExecutor final : public EventExecutor {
public:
    // Messages, the shutdown question and the tray alert go to the display.
    explicit TActionExecutor(ReminderDisplay &display);

    void ExecuteEvent(TMyEvent &event) override;

    // Stops (true) and starts again (false) the scheduler's timer while a started program is
    // waited for; unset: the scheduler is not stopped.
    std::function<void(bool paused)> pauseEvents;
    // The steps that reach the machine through seams of their own; tests replace them.
    std::function<void(const TMyEvent &event)> sendMail;
    std::function<void()> synchronizeTime;

    // How long "Open as" looks for the started program's windows.
    int openAsSearchMs = 10000;

private:
    void playSounds(const TMyEvent &event);
    void playSoundFile(const QString &path, bool wait);
    void runAction(TMyEvent &event);
    void runProgram(const TMyEvent &event);
    void applyOpenAs(qint64 pid, int openAs);
    void endProgram(const QString &title);
    void showMessage(const TMyEvent &event);
    void shutDown(const TMyEvent &event);
    void purge(const QString &param1);
    void openLink(const QString &address);

    ReminderDisplay &m_display;
};

} // namespace zt
