#pragma once

#include <QString>

namespace zt {

class TMyEvent;

// Runs the action of an event the scheduler has decided to run. The scheduler calls it for
// inactive events too (their runs still count), so an executor does nothing for those.
// Errors of an action are the executor's to report; they must not reach the scheduler.
class EventExecutor {
public:
    virtual ~EventExecutor() = default;
    virtual void ExecuteEvent(TMyEvent &event) = 0;
};

// The log line of a run: "Event has occurred : ", the action's name, a blank, then each
// parameter followed by a blank (blank or "0" parameters as empty texts).
QString EventLogText(const TMyEvent &event);

// An executor that only logs each run of an active event; the tools use it to watch the tick.
class LogEventExecutor final : public EventExecutor {
public:
    void ExecuteEvent(TMyEvent &event) override;
};

} // namespace zt
