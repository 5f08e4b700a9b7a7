#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace zt {

class TMyEvent;

// Marks the action of one event as under way: the scheduler hands one to each run, and the
// event is not due again until every copy of it is gone. An action that goes on after the
// executor's call returns (a mail being sent, a started program waited for) keeps a copy until
// it ends. Copies are made and dropped on the scheduler's thread.
class ActionRun {
public:
    ActionRun() = default; // marks nothing
    explicit ActionRun(std::function<void()> ended)
        : m_mark(std::make_shared<Mark>(std::move(ended)))
    {
    }

private:
    struct Mark {
        explicit Mark(std::function<void()> f)
            : ended(std::move(f))
        {
        }
        Mark(const Mark &) = delete;
        Mark &operator=(const Mark &) = delete;
        ~Mark()
        {
            if (ended)
                ended();
        }
        std::function<void()> ended;
    };
    std::shared_ptr<Mark> m_mark;
};

// Runs the action of an event the scheduler has decided to run. The scheduler calls it for
// inactive events too (their runs still count), so an executor does nothing for those.
// Errors of an action are the executor's to report; they must not reach the scheduler.
class EventExecutor {
public:
    virtual ~EventExecutor() = default;
    virtual void ExecuteEvent(TMyEvent &event) = 0;
    // The scheduler's call. An executor whose actions may go on after it returns takes `run`
    // along until they end; the others simply run the event.
    virtual void StartEvent(TMyEvent &event, const ActionRun & /*run*/) { ExecuteEvent(event); }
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
