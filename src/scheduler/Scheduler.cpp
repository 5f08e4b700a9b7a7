#include "scheduler/Scheduler.h"

#include "core/Log.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Notifier.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <utility>

namespace zt {

namespace {

// Seconds a late tick may catch up; beyond it the machine was asleep, not slow.
constexpr qint64 kMaxCatchUpSeconds = 60;
// How far back a gap is searched for missed events.
constexpr int kMaxMissedDays = 366;
// How long the notice of missed reminders stays.
constexpr int kMissedNoticeSeconds = 10;

QString durationText(qint64 seconds)
{
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    QString text;
    if (h)
        text += QStringLiteral("%1 h ").arg(h);
    if (h || m)
        text += QStringLiteral("%1 min ").arg(m);
    return text + QStringLiteral("%1 s").arg(s);
}

QString momentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Between events that did not run, the message pump is only worth its cost now and then.
constexpr int kPumpEvery = 256;

// Keeps the moment's time zone, so the wall clock it shows stays that of its zone.
QDateTime wholeSecond(const QDateTime &moment)
{
    return moment.addMSecs(-moment.time().msec());
}

// The wall clock of a moment as a count of seconds, to see it jump.
qint64 wallSeconds(const QDateTime &moment)
{
    return moment.date().toJulianDay() * 86400 + moment.time().msecsSinceStartOfDay() / 1000;
}

// No zone moves its clocks by more than this at once; a larger wall step is a clock set forward.
constexpr qint64 kMaxSkippedSeconds = 3 * 3600;

// True when the wall clock shows a time for the second time: after clocks were put back,
// until it reaches the time at which they were.
bool inRepeatedInterval(const QDateTime &moment)
{
    const QTimeZone zone = moment.timeZone();
    if (!zone.isValid() || !zone.hasTransitions())
        return false;
    const QTimeZone::OffsetData change = zone.previousTransition(moment.addSecs(1));
    if (!change.atUtc.isValid())
        return false;
    const int after = change.offsetFromUtc;
    const int before = zone.offsetFromUtc(change.atUtc.addSecs(-1));
    return before > after && change.atUtc.secsTo(moment) < before - after;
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
        m_startGapChecked = true; // nothing was missed while the program was not running
        return;
    }
    DepthGuard guard(m_depth);
    // A done mark noted by a tick that an error ended before its save is saved by this one,
    // or the event would run again after the next start.
    bool mustSave = std::exchange(m_saveOwed, false);
    try {
        testSecondsUpTo(wholeSecond(chooseMoment()), &mustSave);
        keepLastTick();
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
    const bool slept = std::exchange(m_slept, false);
    if (!m_last.isValid() || moment < m_last) { // the first tick, or the clock was set back
        const QDateTime stopped = m_options.LastTick;
        if (!std::exchange(m_startGapChecked, true) && stopped.isValid() && stopped.secsTo(moment) > 1)
            replayGap(stopped, moment, Gap::NotRunning, mustSave);
        testMoment(moment, mustSave);
        return;
    }
    const qint64 gap = m_last.secsTo(moment);
    if (gap > kMaxCatchUpSeconds || (slept && gap > 1)) {
        WriteLog(QStringLiteral(
            "Scheduler: %1 seconds passed since the previous tick; only the last one was tested")
                     .arg(gap));
        replayGap(m_last, moment, Gap::Asleep, mustSave);
        testMoment(moment, mustSave);
        return;
    }
    // Each second once: a nested tick or a second tick within the same second finds m_last
    // already there and tests nothing again, which would otherwise re-arm at second 59 and
    // run an event twice.
    for (qint64 n = 0; n < gap && m_last < moment; ++n) { // bounded, whatever nested ticks do
        const QDateTime previous = m_last;
        testMoment(m_last.addSecs(1), mustSave, previous);
    }
}

void TScheduler::testMoment(const QDateTime &moment, bool *mustSave, const QDateTime &previous)
{
    m_last = moment;
    const TMomentParts parts = TMomentParts::of(moment);
    // Clocks put forward: the wall times they skipped are tested now, each event running once
    // for all of them, so a daily reminder set inside the skipped hour is not lost that day.
    std::vector<TMomentParts> skipped;
    if (previous.isValid()) {
        const qint64 wallStep = wallSeconds(moment) - wallSeconds(previous);
        if (wallStep > 1 && wallStep <= kMaxSkippedSeconds) {
            skipped.reserve(size_t(wallStep - 1));
            const QDateTime wall(previous.date(), previous.time(), Qt::UTC);
            for (qint64 k = 1; k < wallStep; ++k)
                skipped.push_back(TMomentParts::of(wall.addSecs(k)));
        }
    }
    // Clocks put back: a reminder at a fixed hour ran at its first showing; one whose hour is
    // "*" or "*/N" keeps running through both.
    const bool repeated = inRepeatedInterval(moment);
    const qint64 day = moment.date().toJulianDay() - kDateTimeEpochJulianDay;
    const TDateTime value = DateTimeFromQ(moment);
    const int count = m_events.Count();
    for (int i = 0; i < count; ++i) {
        // Fetched by position each time: a nested tick or a window may have changed the
        // collection. Only an action can change it, so the event is held from there on.
        if (i >= m_events.Count())
            break;
        TMyEvent &e = m_events.Items(i);
        if (running(e))
            continue;
        bool ran = false;
        std::shared_ptr<TMyEvent> hold; // keeps the event alive while its action runs
        if (!BeforeBegin(e, value) && isDueAt(e, parts, skipped, repeated)) {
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

void TScheduler::replayGap(const QDateTime &from, const QDateTime &to, Gap why, bool *mustSave)
{
    m_startGapChecked = true;
    const qint64 day = to.date().toJulianDay() - kDateTimeEpochJulianDay;
    int missed = 0;
    for (int i = 0; i < m_events.Count(); ++i) {
        const std::shared_ptr<TMyEvent> hold = m_events.Item(i); // an action may change the collection
        TMyEvent &e = *hold;
        if (!e.Active || e.MarkAsDeleted || e.LateMinutes <= 0 || running(e))
            continue;
        // Nothing before the begin counts as missed.
        QDateTime after = from;
        if (BeforeBegin(e, DateTimeFromQ(from)))
            after = QDateTime(DateOfValue(e.DateStart), TimeOfValue(e.DateStart), to.timeZone()).addSecs(-1);
        const QDateTime due = LastDueBetween(e, after, to, kMaxMissedDays);
        if (!due.isValid() || !armedAt(e, due))
            continue;
        const qint64 late = due.secsTo(to);
        if (late <= qint64(e.LateMinutes) * 60) {
            WriteLog(QStringLiteral("Scheduler: \"%1\" runs %2 late (due at %3)")
                         .arg(e.Name, durationText(late), momentText(due)));
            e.RunPointer = true;
            if (runDue(e, day, true, mustSave))
                m_pump();
        } else {
            WriteLog(QStringLiteral("Scheduler: \"%1\" was missed (due at %2, %3 ago)")
                         .arg(e.Name, momentText(due), durationText(late)));
            ++missed;
        }
    }
    if (missed == 0)
        return;
    const QString what = missed == 1 ? QStringLiteral("1 reminder was missed")
                                     : QStringLiteral("%1 reminders were missed").arg(missed);
    const QString text = what
        + (why == Gap::Asleep ? QStringLiteral(" while the computer was asleep")
                              : QStringLiteral(" while the program was not running"));
    const std::function<void()> open = m_openEvents;
    notifier().notifyClickable(
        m_options.ApplicationTitle, text, kMissedNoticeSeconds, open ? open : [] {});
}

// Whether the event was armed at its due moment in the gap: an event that ran at the last
// tested second stays disarmed while it is due without a break within that minute.
bool TScheduler::armedAt(const TMyEvent &e, const QDateTime &due) const
{
    if (e.RunPointer || !m_last.isValid() || m_last.secsTo(due) <= 0 || m_last.secsTo(due) >= 60)
        return true;
    for (QDateTime t = m_last.addSecs(1); t <= due; t = t.addSecs(1))
        if (!IsDue(e, t) || t.time().second() == 0)
            return true;
    return false;
}

void TScheduler::keepLastTick()
{
    if (!m_last.isValid())
        return;
    m_options.LastTick = m_last;
    const QTime t = m_last.time();
    const QTime kept = m_lastKept.time();
    if (m_lastKept.isValid() && m_lastKept.date() == m_last.date() && kept.hour() == t.hour()
        && kept.minute() == t.minute())
        return;
    m_lastKept = m_last;
    if (m_keepLastTick)
        m_keepLastTick(m_last);
}

bool TScheduler::isDueAt(
    const TMyEvent &e, const TMomentParts &parts, const std::vector<TMomentParts> &skipped, bool repeated)
{
    if (IsDue(e, parts))
        return !repeated || e.compiledSchedule().hour.kind != TCompiledPattern::Exact;
    for (const TMomentParts &wall : skipped)
        if (IsDue(e, wall))
            return true;
    return false;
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
        e.RunPointer = false;
    e.DateLastM = DateTimeFromQ(now());
    if (finishAfterRun) {
        // Done before the action: a save made while it runs keeps the event as done, so it
        // never runs twice, not even after a crash. It stays active for its executor.
        e.MarkAsDeleted = true;
        *mustSave = true;
    }
    const int id = e.ID();
    m_running->insert(id);
    m_executor.StartEvent(e, ActionRun([marks = std::weak_ptr(m_running), id] {
        if (const auto ids = marks.lock())
            ids->erase(id);
    }));
    if (finishAfterRun)
        e.Active = false;
    return true;
}

bool TScheduler::running(const TMyEvent &e) const
{
    return m_running->count(e.ID()) > 0;
}

void TScheduler::RunStartEvents()
{
    DepthGuard guard(m_depth);
    bool mustSave = std::exchange(m_saveOwed, false);
    try {
        const qint64 today = now().date().toJulianDay() - kDateTimeEpochJulianDay;
        for (int i = 0; i < m_events.Count(); ++i) {
            const std::shared_ptr<TMyEvent> event = m_events.Item(i);
            // Disarmed, so a first tick within the same due period does not run it again.
            if (event->StartType && !running(*event) && runDue(*event, today, true, &mustSave))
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
