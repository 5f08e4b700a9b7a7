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
// - No action waits in an event loop of its own for a mail server or a started program: the
//   tick that ran the event ends, and the event stays marked as running (ActionRun) until the
//   send or the program has ended. "Run application" with "wait for completion" stops the
//   scheduler meanwhile and starts it again when the program ends.
// - "Open as" Minimized or Hidden iconifies the started program's windows when they appear
//   (the window manager offers no hiding); Maximized starts it normally.
// - A shutdown kind outside 0..3 asks nothing and does nothing; kind 3 powers off.
class TActionExecutor final : public EventExecutor {
public:
    // Messages, the shutdown question and the tray alert go to the display.
    explicit TActionExecutor(ReminderDisplay &display);

    void ExecuteEvent(TMyEvent &event) override;
    void StartEvent(TMyEvent &event, const ActionRun &run) override;

    // Stops (true) and starts again (false) the scheduler's timer while a started program is
    // waited for; unset: the scheduler is not stopped. Kept by the wait, so it must stay
    // callable until the program ends.
    std::function<void(bool paused)> pauseEvents;
    // The steps that reach the machine through seams of their own; tests replace them. The
    // mail is sent in the background (see StartEventMail): `ended` comes when it is over.
    using MailEnded = std::function<void(const QString &error)>;
    std::function<void(const TMyEvent &event, MailEnded ended)> sendMail;
    std::function<void()> synchronizeTime;

    // How long "Open as" looks for the started program's windows.
    int openAsSearchMs = 10000;

private:
    void playSounds(const TMyEvent &event);
    void playSoundFile(const QString &path, bool wait);
    void runAction(TMyEvent &event, const ActionRun &run);
    void runProgram(const TMyEvent &event, const ActionRun &run);
    void applyOpenAs(qint64 pid, int openAs);
    void endProgram(const QString &title);
    void showMessage(const TMyEvent &event);
    void shutDown(const TMyEvent &event);
    void purge(const QString &param1);
    void openLink(const QString &address);

    ReminderDisplay &m_display;
};

} // namespace zt
