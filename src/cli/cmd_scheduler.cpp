// The scheduler commands: pattern, due, simulate, events list, events next.
#include "cli/Command.h"
#include "core/DataFolder.h"
#include "core/Options.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Notifier.h"
#include "scheduler/EventExecutor.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"
#include "scheduler/Patterns.h"
#include "scheduler/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace zt::cli {
namespace {

// Both bounds are inclusive. The value is written even when the result is false: "8" with bounds 1
// to 7 stores 8 and returns false, and text that is no number stores 0. Callers must therefore
// test the result before using the value.
bool parseInt(const QString &text, int lo, int hi, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= lo && *value <= hi;
}

// Loading a missing file would just give an empty collection, so the check here turns a mistyped
// name into an error. It is thrown rather than returned, and guarded makes it the command's
// failure message.
void loadEvents(TMyEvents &events, const QString &file)
{
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("no such file: %1").arg(file));
    events.LoadFromFile(file);
}

int pattern(QStringList args)
{
    const bool days = takeFlag(args, QStringLiteral("--days"));
    if (args.size() != 2)
        return fail(QStringLiteral("usage: pattern [--days] PATTERN VALUE"));
    int value;
    // The flag selects the range as well as the matcher: 8 is refused with --days but is a valid
    // value without it.
    if (days ? !parseInt(args[1], 1, 7, &value) : !parseInt(args[1], 0, 65535, &value))
        return fail(QStringLiteral("not a %1: %2").arg(days ? "day 1..7" : "value 0..65535", args[1]));
    const bool match = days ? DaysMatch(args[0], value) : PatternMatches(args[0], value);
    out(match ? QStringLiteral("match") : QStringLiteral("no match"));
    // Both answers end with status 0, so a script has to read the printed word; a failure status
    // means bad arguments.
    return 0;
}

int due(QStringList args)
{
    QString at;
    QDateTime moment;
    if (!takeOption(args, QStringLiteral("--at"), &at) || args.size() != 1)
        return fail(QStringLiteral("usage: due EVENTS_FILE --at \"yyyy-mm-dd hh:nn:ss\""));
    if (!parseMoment(at, &moment))
        return fail(QStringLiteral("not a moment of the form yyyy-mm-dd hh:nn:ss: %1").arg(at));
    TMyEvents events;
    loadEvents(events, args[0]);
    // The moment is split once and all events are tested against the same parts. The load above
    // may throw, which guarded handles.
    const TMomentParts parts = TMomentParts::of(moment);
    for (int i = 0; i < events.Count(); ++i)
        if (IsDue(events.Items(i), parts))
            out(QString::number(i) + QLatin1Char('\t') + oneLine(events.Items(i).Name));
    return 0;
}

// Stands still at the moment of the simulated tick.
class SimClock final : public Clock {
public:
    // Returns whatever simulate last stored in moment, so time moves only when the loop there
    // moves it.
    QDateTime now() const override { return moment; }
    QDateTime moment;
};

// Prints each run of an active event instead of performing it.
class RecordingExecutor final : public EventExecutor {
public:
    // Keeps references, not copies, so that it sees the current events and the current simulated
    // moment. Both objects must outlive the executor; simulate declares them before it.
    RecordingExecutor(const TMyEvents &events, const SimClock &clock)
        : m_events(events)
        , m_clock(clock)
    {
    }
    // An inactive event passed in leaves no line. The position is looked up by ID because the
    // caller hands over the event and not its index, and the time printed is the simulated one, so
    // a late run shows when it really ran.
    void ExecuteEvent(TMyEvent &e) override
    {
        if (!e.Active)
            return;
        out(momentText(m_clock.moment) + QLatin1Char('\t') + QString::number(m_events.IndexOfID(e.ID()))
            + QLatin1Char('\t') + oneLine(e.Name));
    }

private:
    const TMyEvents &m_events;
    const SimClock &m_clock;
};

// Tick errors go to stderr as they happen; the command then ends with exit code 2.
class StderrNotifier final : public Notifier {
public:
    void notify(const QString &title, const QString &text, int) override
    {
        // fail is called for its message alone and its result is dropped: the simulation goes on,
        // and the flag carries the error to the exit status.
        fail(title + QStringLiteral(": ") + text);
        failed = true;
    }
    // The notice of missed reminders is output, not an error.
    void notifyClickable(const QString &, const QString &text, int, std::function<void()>) override
    {
        out(QStringLiteral("notice\t") + text);
    }
    bool failed = false;
};

int simulate(QStringList args)
{
    QString from, seconds, sleep;
    QDateTime start;
    int n;
    const QString usage = QStringLiteral(
        "usage: simulate EVENTS_FILE --from \"yyyy-mm-dd hh:nn:ss\" --seconds N [--sleep OFFSET:LENGTH]");
    // Taken out before the check below, which expects one remaining argument once all the options
    // are gone.
    const bool sleeps = takeOption(args, QStringLiteral("--sleep"), &sleep);
    if (!takeOption(args, QStringLiteral("--from"), &from)
        || !takeOption(args, QStringLiteral("--seconds"), &seconds) || args.size() != 1)
        return fail(usage);
    if (!parseMoment(from, &start))
        return fail(QStringLiteral("not a moment of the form yyyy-mm-dd hh:nn:ss: %1").arg(from));
    if (!parseInt(seconds, 0, 100000000, &n))
        return fail(QStringLiteral("not a number of seconds: %1").arg(seconds));
    // Without --sleep the length stays 0, so the skip test in the loop is never true and every
    // second gets its tick.
    int sleepAt = 0, sleepFor = 0; // no tick in [sleepAt, sleepAt + sleepFor)
    if (sleeps) {
        const QStringList parts = sleep.split(QLatin1Char(':'));
        if (parts.size() != 2 || !parseInt(parts[0], 0, 100000000, &sleepAt)
            || !parseInt(parts[1], 0, 100000000, &sleepFor))
            return fail(QStringLiteral("not OFFSET:LENGTH in seconds: %1").arg(sleep));
    }
    if (!QFileInfo(args[0]).isFile())
        return fail(QStringLiteral("no such file: %1").arg(args[0]));

    // The tick saves and reloads the file when an event is done: give it a private copy.
    QTemporaryDir tmp;
    const QString copy = tmp.filePath(QStringLiteral("events.ini"));
    if (!tmp.isValid() || !QFile::copy(args[0], copy))
        return fail(QStringLiteral("cannot copy %1 to a temporary folder").arg(args[0]));
    // QFile::copy also copies the permissions, so a read-only original would give a copy that the
    // tick could not save.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    TMyEvents events;
    events.LoadFromFile(copy);
    TOptions options;
    // Must name the same copy that was loaded above: the tick saves to and reloads from a file,
    // and the user's original has to stay unchanged.
    options.EventsFile = copy;
    options.StartMoment = start;
    options.FirstTick = true;
    SimClock clock;
    clock.moment = start;
    RecordingExecutor executor(events, clock);
    StderrNotifier notices;
    // The scheduler's messages go through this program-wide notifier, so it is set before the
    // first action runs.
    setNotifier(&notices);
    TScheduler scheduler(events, executor, options);
    scheduler.setClock(&clock);
    scheduler.setMessagePump([] {});
    // The start actions run just before the first tick, as at program start.
    if (n > 0)
        scheduler.RunStartEvents();
    for (int k = 0; k < n; ++k) {
        // With --seconds 10 --sleep 3:4 the ticks for k = 3, 4, 5 and 6 are dropped. The clock
        // then jumps from 2 to 7 seconds after the start, which the scheduler sees as a gap.
        if (k >= sleepAt && k - sleepAt < sleepFor)
            continue;
        // The clock must be moved before the tick, since the executor prints this moment for each
        // run.
        clock.moment = start.addSecs(k);
        scheduler.EventsTick();
    }
    // The notifier is a local object, so the program-wide pointer to it is cleared before the
    // function returns.
    setNotifier(nullptr);
    for (int i = 0; i < events.Count(); ++i) {
        const TMyEvent &e = events.Items(i);
        out(QStringLiteral("final\t%1\t%2\t%3\t%4")
                .arg(i)
                .arg(int(e.Active))
                .arg(e.EffortWas)
                .arg(int(e.MarkAsDeleted)));
    }
    // A tick error does not cut the output short: the remaining ticks and the final lines are
    // still printed, and only the status tells of it.
    return notices.failed ? 2 : 0;
}

int eventsNext(QStringList args)
{
    const QString usage = QStringLiteral("usage: events next EVENTS_FILE [--from \"yyyy-mm-dd hh:nn:ss\"]");
    QString from;
    QDateTime start = clock().now();
    // Without --from the first test fails and start keeps the present moment; a --from that cannot
    // be parsed is an error and does not fall back to now.
    if (takeOption(args, QStringLiteral("--from"), &from) && !parseMoment(from, &start))
        return fail(QStringLiteral("not a moment of the form yyyy-mm-dd hh:nn:ss: %1").arg(from));
    if (args.size() != 1)
        return fail(usage);
    TMyEvents events;
    loadEvents(events, args[0]);
    for (int i = 0; i < events.Count(); ++i) {
        // An empty result means no further run and is printed as "never", so each event of the
        // file still gets its line.
        const std::optional<QDateTime> next = NextRun(events.Items(i), start);
        out(oneLine(events.Items(i).Name) + QLatin1Char('\t')
            + (next ? momentText(*next) : QStringLiteral("never")));
    }
    return 0;
}

int eventsList(QStringList args)
{
    QString dir;
    // value(0) yields an empty string for an empty list, where args[0] would be out of range, so a
    // bare "events" ends at the usage message. For "next" the rest of the list is passed on
    // without that word.
    if (args.value(0) == QLatin1String("next"))
        return eventsNext(args.mid(1));
    if (args.value(0) != QLatin1String("list"))
        return fail(
            QStringLiteral("usage: events list [--dir DIR] | events next EVENTS_FILE [--from MOMENT]"));
    args.removeFirst();
    if (!takeOption(args, QStringLiteral("--dir"), &dir))
        dir = DataFolder();
    if (!args.isEmpty())
        return fail(QStringLiteral("usage: events list [--dir DIR]"));
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("no such folder: %1").arg(dir));
    TMyEvents events;
    events.LoadFromFile(QDir(dir).filePath(QStringLiteral("events.ini"))); // missing: no events
    for (int i = 0; i < events.Count(); ++i)
        out(QString::number(i) + QLatin1Char('\t') + oneLine(events.Items(i).Name) + QLatin1Char('\t')
            + events.DescribeEvent(i));
    return 0;
}

// Errors of the collection (unreadable file, ...) end the command with exit code 2.
template<int (*F)(QStringList)> int guarded(const QStringList &args)
{
    // F is a template argument, so each guarded<F> is a plain function that can be registered
    // directly, and the call gives F its own copy of the list to take options from. Exceptions of
    // other types pass through.
    try {
        return F(args);
    } catch (const Error &e) {
        return fail(e.message());
    }
}

Registration patternCmd({"pattern", "pattern [--days] PATTERN VALUE", guarded<pattern>,
    "Prints \"match\" or \"no match\": whether an event's schedule pattern (\"*\", \"*/N\" or a number) "
    "accepts VALUE (0 to 65535), or with --days whether the day list accepts the day VALUE (1 Monday to 7 "
    "Sunday)."});
Registration dueCmd({"due", "due EVENTS_FILE --at \"yyyy-mm-dd hh:nn:ss\"", guarded<due>,
    "One \"position<TAB>name\" line per event of the file whose schedule is due at the moment (position "
    "counts from 0)."});
Registration simulateCmd(
    {"simulate", "simulate EVENTS_FILE --from \"yyyy-mm-dd hh:nn:ss\" --seconds N [--sleep OFFSET:LENGTH]",
        guarded<simulate>,
        "Runs the scheduler's tick second by second from the moment on a private copy of the file, "
        "performing nothing; with --sleep the tick is not called for LENGTH seconds from OFFSET seconds "
        "after the start, as while the computer sleeps. One \"moment<TAB>position<TAB>name\" line per run "
        "(a late run at the moment it happened), then per event "
        "\"final<TAB>position<TAB>active<TAB>runs<TAB>done\" (1 or 0 flags). An error of the tick goes to "
        "stderr and ends it with exit status 2."});
Registration eventsCmd({"events",
    "events list [--dir DIR] | events next EVENTS_FILE [--from \"yyyy-mm-dd hh:nn:ss\"]", guarded<eventsList>,
    "list: one \"position<TAB>name<TAB>description\" line per event of events.ini. next: one "
    "\"name<TAB>yyyy-mm-dd hh:nn:ss\" line per event of the file, the moment the scheduler next runs it "
    "counting from the given moment (default now), the first run simulate shows; \"never\" when it "
    "does not run again."});

} // namespace
} // namespace zt::cli
