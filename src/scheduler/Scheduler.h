#pragma once

#include "core/Options.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace zt {

class Clock;
class EventExecutor;
class TMyEvent;
class TMyEvents;

// The scheduler tick: once a second it tests every event against the moment, keeps the
// bookkeeping of arming, run counts, deadlines and the done mark, hands the events that run
// to the executor, and saves and reloads the events file when an event has become done. The
// reload reads back what the save wrote, so every event keeps its ID.
//
// Decisions this class makes:
// - The end date of an "End date" deadline is the last day on which the event may run.
// - Events that start "When programm start" also run once from RunStartEvents() (called by the
//   start actions), with the same deadline and done bookkeeping; that run counts as the one of
//   the due period the start lies in. The tick tests them like every other event.
// - An event on a schedule is not due before its begin date and time; one that starts with the
//   program is not held back by its begin.
// - A tick also tests each second skipped since the previous tick, up to 60, so a late timer
//   never loses an event due in one second only; a tick within an already tested second tests
//   nothing. A longer gap (a suspended machine, or one announced by noteSleep()) and the time
//   the program was not running (from the last tick kept in the settings) are not replayed
//   second by second: an active event that fell due in the gap runs once, late, when its
//   latest due moment lies at most LateMinutes before now; one due earlier in the gap is
//   logged as missed, and one notice counts the missed ones. LateMinutes 0 leaves the event
//   alone, so an older events file behaves as it always did.
// - Daylight saving: when the clocks are put forward, the first second after the jump also
//   tests every wall time the jump skipped, and an event due at any of them runs once then.
//   While the clocks show an hour for the second time, events whose hour pattern is a fixed
//   number do not run again; events with "*" or "*/N" as their hour keep running.
// - An event whose action is still under way is not due again: ticks pass it over, without
//   arming it, until the action has ended (see ActionRun), so a slow action never overlaps
//   itself and a late second run never happens within the same due period. An action that
//   goes on after the executor's call returns (a mail being sent) does not hold the tick.
// - An event that is done after this run ("Inactive when done" without a deadline) is marked
//   done before its action starts, so a save made meanwhile already keeps it as done.
// - A tick entered again while another is running (the message pump, an action that waits)
//   saves at once when it has to, but the reload happens only when the outermost tick ends,
//   after a final save. Events are shared objects, so whoever holds one keeps a valid event.
class TScheduler {
public:
    TScheduler(TMyEvents &events, EventExecutor &executor, TOptions &options = Options());

    // The time source; nullptr means the program's clock.
    void setClock(const class Clock *clock) { m_clock = clock; }
    // Lets the user interface work between events; by default processes pending messages.
    void setMessagePump(std::function<void()> pump) { m_pump = std::move(pump); }

    // The handler of the one-second timer. Errors end the tick and are shown as notices.
    void EventsTick();
    // Runs each "When programm start" event once.
    void RunStartEvents();

    // The last second the tick has tested.
    const QDateTime &lastMoment() const { return m_last; }

    // The computer is about to sleep: the next tick treats the time since the last one as a gap.
    void noteSleep() { m_slept = true; }
    // Opens the events manager, from the notice of missed reminders.
    void setOpenEvents(std::function<void()> open) { m_openEvents = std::move(open); }
    // Called with the last tested moment whenever its minute changes, to keep it in the
    // settings file for the next start.
    void setKeepLastTick(std::function<void(const QDateTime &)> keep) { m_keepLastTick = std::move(keep); }

private:
    QDateTime now() const;
    QDateTime chooseMoment();
    void testSecondsUpTo(const QDateTime &moment, bool *mustSave);
    // `previous` is the second tested before, when the tick steps second by second.
    void testMoment(const QDateTime &moment, bool *mustSave, const QDateTime &previous = QDateTime());
    enum class Gap { Asleep, NotRunning };
    void replayGap(const QDateTime &from, const QDateTime &to, Gap why, bool *mustSave);
    bool armedAt(const TMyEvent &event, const QDateTime &due) const;
    void keepLastTick();
    static bool isDueAt(const TMyEvent &event, const struct TMomentParts &parts,
        const std::vector<struct TMomentParts> &skipped, bool repeated);
    // Steps of an armed, due event; true when the executor was called.
    bool runDue(TMyEvent &event, qint64 momentDay, bool disarm, bool *mustSave);
    // Whether the event's action is still under way.
    bool running(const TMyEvent &event) const;
    void finish(bool mustSave);
    void save();
    void failed(const QString &message, bool mustSave);

    TMyEvents &m_events;
    EventExecutor &m_executor;
    TOptions &m_options;
    const class Clock *m_clock = nullptr;
    std::function<void()> m_pump;
    // The IDs of the events whose actions are under way; the marks handed to the actions
    // share it, and leave it alone once the scheduler is gone.
    std::shared_ptr<std::unordered_set<int>> m_running = std::make_shared<std::unordered_set<int>>();
    QDateTime m_last;
    std::function<void()> m_openEvents;
    std::function<void(const QDateTime &)> m_keepLastTick;
    QDateTime m_lastKept;
    bool m_slept = false;
    bool m_startGapChecked = false;
    int m_depth = 0;
    bool m_reloadPending = false;
    bool m_saveOwed = false;
    bool m_saving = false;
};

} // namespace zt
