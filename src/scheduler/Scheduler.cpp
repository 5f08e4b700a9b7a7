#include "scheduler/Scheduler.h"

#include "core/Log.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"

#include <QCoreApplication>
#include <utility>

namespace zt {

namespace {

// Seconds a late tick may catch up; beyond it the machine was asleep, not slow.
constexpr qint64 kMaxCatchUpSeconds = 60;
// Between events that did not run, the message pump is only worth its cost now and then.
constexpr int kPumpEvery = 256;

QDateTime wholeSecond(const QDateTime &moment)
{
    const QTime t = moment.time();
    return QDateTime(moment.date(), QTime(t.hour(), t.minute(), t.second()));
}

struct DepthGuard {
    explicit DepthGuard(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    int &m_depth;
};

void report(const QString &message)
{
    ShowNotification(QStringLiteral("Error"), message, 4);
}

} // namespace

TScheduler::TScheduler(TMyEvents &events, EventExecutor &executor, TOptions &options)
    : m_events(events)
    , m_executor(executor)
    , m_options(options)
    , m_pump([] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    })
{
}

QDateTime TScheduler::now() const
{
    return (m_clock ? *m_clock : clock()).now();
}

QDateTime TScheduler::chooseMoment()
{
    // The first tick tests the moment the program started, which may lie a second or more
    // before the tick.
    if (m_options.FirstTick) {
        m_options.FirstTick = false;
        if (m_options.StartMoment.isValid())
            return m_options.StartMoment;
    }
    return now();
}

void TScheduler::EventsTick()
{
    if (m_events.Count() == 0) {
        m_last = QDateTime(); // the next events are tested from their first tick, not caught up
        return;
    }
    DepthGuard guard(m_depth);
    // A done mark noted by a tick that an error ended before its save is saved by this one,
    // or the event would run again after the next start.
    bool mustSave = std::exchange(m_saveOwed, false);
    try {
        testSecondsUpTo(wholeSecond(chooseMoment()), &mustSave);
        finish(mustSave);
    } catch (const Error &e) {
        failed(e.message(), mustSave);
    } catch (const std::exception &e) {
        failed(QString::fromLocal8Bit(e.what()), mustSave);
    }
}

void TScheduler::failed(const QString &message, bool mustSave)
{
    // A failed save itself is not retried every second; the next done event tries again.
    m_saveOwed = mustSave && !m_saving;
    m_saving = false;
    report(message);
}

void TScheduler::testSecondsUpTo(const QDateTime &moment, bool *mustSave)
{
    if (!m_last.isValid() || moment < m_last) { // the first tick, or the clock was set back
        testMoment(moment, mustSave);
        return;
    }
    const qint64 gap = m_last.secsTo(moment);
    if (gap > kMaxCatchUpSeconds) {
        WriteLog(QStringLiteral(
            "Scheduler: %1 seconds passed since the previous tick; only the last one was tested")
                     .arg(gap));
        testMoment(moment, mustSave);
        return;
    }
    // Each second once: a nested tick or a second tick within the same second finds m_last
    // already there and tests nothing again, which would otherwise re-arm at second 59 and
    // run an event twice.
    for (qint64 n = 0; n < gap && m_last < moment; ++n) // bounded, whatever nested ticks do
        testMoment(m_last.addSecs(1), mustSave);
}

void TScheduler::testMoment(const QDateTime &moment, bool *mustSave)
{
    m_last = moment;
    const TMomentParts parts = TMomentParts::of(moment);
    const qint64 day = moment.date().toJulianDay() - kDateTimeEpochJulianDay;
    const int count = m_events.Count();
    for (int i = 0; i < count; ++i) {
        // Fetched by position each time: a nested tick or a window may have changed the
        // collection. Only an action can change it, so the event is held from there on.
        if (i >= m_events.Count())
            break;
        TMyEvent &e = m_events.Items(i);
        if (e.StartType)
            continue;
        bool ran = false;
        std::shared_ptr<TMyEvent> hold; // keeps the event alive while its action runs
        if (IsDue(e, parts)) {
            if (e.RunPointer) {
                hold = m_events.Item(i);
                ran = runDue(e, day, true, mustSave);
            }
        } else if (!e.RunPointer) {
            e.RunPointer = true;
        }
        if (parts.second == 59) // arms an event due in the next minute as well
            e.RunPointer = true;
        if (ran || i % kPumpEvery == kPumpEvery - 1)
            m_pump();
    }
}

bool TScheduler::runDue(TMyEvent &e, qint64 momentDay, bool disarm, bool *mustSave)
{
    bool expired = false;
    bool finishAfterRun = false;
    if (e.Deadline) {
        if (e.FinishType) {
            if (e.EffortWas < e.EffortAll)
                ++e.EffortWas;
            else
                expired = true;
        } else {
            // The end date is the last day on which the event may run.
            expired = momentDay > DateOf(e.DateFinish);
        }
        if (e.DeleteAfter && expired) {
            e.MarkAsDeleted = true;
            *mustSave = true;
        }
    } else if (e.DeleteAfter) {
        finishAfterRun = true;
    }
    if (expired || e.MarkAsDeleted) {
        e.Active = false;
        return false;
    }
    if (disarm)
        e.RunPointer = false; // before the action, so a nested tick does not start it again
    e.DateLastM = DateTimeFromQ(now());
    m_executor.ExecuteEvent(e);
    if (finishAfterRun) {
        e.MarkAsDeleted = true;
        e.Active = false;
        *mustSave = true;
    }
    return true;
}

void TScheduler::RunStartEvents()
{
    DepthGuard guard(m_depth);
    bool mustSave = std::exchange(m_saveOwed, false);
    try {
        const qint64 today = now().date().toJulianDay() - kDateTimeEpochJulianDay;
        for (int i = 0; i < m_events.Count(); ++i) {
            const std::shared_ptr<TMyEvent> event = m_events.Item(i);
            if (event->StartType && runDue(*event, today, false, &mustSave))
                m_pump();
        }
        finish(mustSave);
    } catch (const Error &e) {
        failed(e.message(), mustSave);
    } catch (const std::exception &e) {
        failed(QString::fromLocal8Bit(e.what()), mustSave);
    }
}

void TScheduler::finish(bool mustSave)
{
    if (m_depth > 1) {
        // An outer tick or action still works on the events: save now, rebuild later.
        if (mustSave) {
            save();
            m_reloadPending = true;
        }
        return;
    }
    if (!mustSave && !m_reloadPending)
        return;
    // Saved again before the reload, so nothing the outer tick changed after a nested save is lost.
    save();
    m_reloadPending = false;
    m_events.LoadFromFile(m_options.EventsFile);
}

void TScheduler::save()
{
    m_saving = true;
    m_events.SaveToFile(m_options.EventsFile);
    m_saving = false;
}

} // namespace zt
