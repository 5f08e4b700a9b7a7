// An event's patterns as a whole: its due test and the editor's schedule types.
#include "scheduler/EventSchedule.h"

#include <QScopeGuard>
#include <QTimeZone>
#include <algorithm>

namespace zt {

namespace {

QString num(int n)
{
    return QString::number(n);
}

// The whole number of a pattern (blanks around allowed), or `fallback`.
int number(QStringView text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// N of "*/N"; `fallback` without a "/" or a number after it.
int every(const QString &pattern, int fallback)
{
    const qsizetype slash = pattern.indexOf(u'/');
    return slash < 0 ? fallback : number(QStringView(pattern).mid(slash + 1), fallback);
}

} // namespace

bool IsDue(const TMyEvent &event, const TMomentParts &m)
{
    // The most selective components first: most events fail on the second or the minute.
    const TCompiledSchedule &s = event.compiledSchedule();
    return s.second.matches(m.second) && s.minute.matches(m.minute) && s.hour.matches(m.hour)
        && s.day.matches(m.day) && s.days.matches(m.dayOfWeek) && s.month.matches(m.month)
        && s.week.matches(m.week) && s.year.matches(m.year);
}

bool IsDue(const TMyEvent &event, const QDateTime &moment)
{
    return IsDue(event, TMomentParts::of(moment));
}

QDateTime LastDueBetween(
    const TMyEvent &event, const QDateTime &after, const QDateTime &before, int maxDays, qint64 *tests)
{
    const TCompiledSchedule &s = event.compiledSchedule();
    if (!s.possible)
        return {};
    qint64 made = 0;
    // The guard adds the count on each way out below, the early returns included.
    const auto count = qScopeGuard([&] {
        if (tests)
            *tests += made;
    });
    const auto holds = [&made](const auto &pattern, int value) {
        ++made;
        return pattern.matches(value);
    };
    const QTimeZone zone = before.timeZone();
    // Both bounds must be in one zone, because from here on they are compared as wall times, not
    // as instants.
    const QDateTime from = after.toTimeZone(zone);
    // Wall times as second counts: searching downwards, whole hours and minutes outside the
    // gap are passed over without building a moment for each of their seconds.
    const auto wall = [](const QDate &d, int h, int m, int sec) {
        return d.toJulianDay() * 86400 + h * 3600 + m * 60 + sec;
    };
    // Both bounds are excluded by the comparisons below: with 10:00:00 and 10:00:05, only 10:00:01
    // to 10:00:04 can be returned.
    const qint64 low = wall(from.date(), 0, 0, 0) + from.time().msecsSinceStartOfDay() / 1000;
    const qint64 high = wall(before.date(), 0, 0, 0) + before.time().msecsSinceStartOfDay() / 1000;
    // The later of the two limits wins. A negative maxDays counts as 0, which leaves only the date
    // of `before`.
    const QDate first = std::max(from.date(), before.date().addDays(-std::max(0, maxDays)));
    // Every component allows some value, so on a matching day each level below finds one
    // within its range: a day costs at most a few hundred tests, the search at most
    // maxDays + 1 of them.
    for (QDate d = before.date(); d.isValid() && d >= first; d = d.addDays(-1)) {
        if (!(holds(s.year, d.year()) && holds(s.month, d.month()) && holds(s.day, d.day())
                && holds(s.days, d.dayOfWeek()) && holds(s.week, d.weekNumber())))
            continue;
        for (int h = 23; h >= 0; --h) {
            // Only an hour that starts at or after the upper bound is passed over. The hour
            // containing the bound is entered, and the same test on minutes and seconds cuts it to
            // size.
            if (!holds(s.hour, h) || wall(d, h, 0, 0) >= high)
                continue;
            // The search runs downwards, so once an hour ends at or before the lower bound,
            // everything still to come is earlier too and the whole search is over, not just this
            // day.
            if (wall(d, h, 59, 59) <= low)
                return {};
            for (int m = 59; m >= 0; --m) {
                if (!holds(s.minute, m) || wall(d, h, m, 0) >= high)
                    continue;
                if (wall(d, h, m, 59) <= low)
                    return {};
                for (int sec = 59; sec >= 0; --sec) {
                    const qint64 w = wall(d, h, m, sec);
                    if (!holds(s.second, sec) || w >= high)
                        continue;
                    if (w <= low)
                        return {};
                    // The first hit on the way down is the latest due moment, so nothing more
                    // needs comparing.
                    return QDateTime(d, QTime(h, m, sec), zone);
                }
            }
        }
    }
    return {};
}

bool BeforeBegin(const TMyEvent &event, TDateTime moment)
{
    // Begins and tested moments are whole seconds: half a second keeps rounding out of it.
    constexpr double kHalfSecond = 0.5 / 86400;
    // With a begin of 10:00:00, the moment 09:59:59 is a full second short and is held back. At
    // 10:00:00 a tiny rounding difference stays under half a second, so the event is free to run.
    return !event.StartType && event.DateStart > 0 && event.DateStart - moment > kHalfSecond;
}

namespace {

// The first due moment at or after `from`, on or before `last`.
QDateTime firstDueFrom(const TMyEvent &event, const QDateTime &from, const QDate &last)
{
    const TCompiledSchedule &s = event.compiledSchedule();
    if (!s.possible)
        return {};
    const QTimeZone zone = from.timeZone();
    const QDate start = from.date();
    const QTime t0 = from.time();
    const QDate stop = std::min(last, start.addYears(kNextRunYears));
    for (QDate d = start; d.isValid() && d <= stop;) {
        if (!s.year.matches(d.year())) {
            // Jumping to 1 January keeps the first days of the new year in the search. From 15 May
            // 2024 with year 2026, the steps are 1 January 2025, then 1 January 2026.
            d = QDate(d.year() + 1, 1, 1);
            continue;
        }
        if (!s.month.matches(d.month())) {
            // Goes through the first of the month, because adding a month to 31 January gives the
            // last day of February and would skip the days before it.
            d = QDate(d.year(), d.month(), 1).addMonths(1);
            continue;
        }
        if (!(s.day.matches(d.day()) && s.days.matches(d.dayOfWeek()) && s.week.matches(d.weekNumber()))) {
            d = d.addDays(1);
            continue;
        }
        // Every component allows some value, so the first matching hour of a day after the
        // first holds a matching minute and second: a day costs at most 24 + 60 + 60 tests.
        const bool firstDay = d == start;
        // The time of `from` limits only the first day, and there only its own hour and minute.
        // From 10:30:20, hour 10 starts at minute 30 and minute 30 at second 20, but hour 11
        // starts at 0.
        for (int h = firstDay ? t0.hour() : 0; h < 24; ++h) {
            if (!s.hour.matches(h))
                continue;
            const bool firstHour = firstDay && h == t0.hour();
            for (int m = firstHour ? t0.minute() : 0; m < 60; ++m) {
                if (!s.minute.matches(m))
                    continue;
                const bool firstMinute = firstHour && m == t0.minute();
                for (int sec = firstMinute ? t0.second() : 0; sec < 60; ++sec) {
                    if (!s.second.matches(sec))
                        continue;
                    const QTime t(h, m, sec);
                    QDateTime moment(d, t, zone);
                    // A wall time inside the gap comes back changed. If clocks go from 02:00 to
                    // 03:00, 02:30 becomes 03:30 and the transition found gives 03:00. The added
                    // second matters for 02:00 itself: it becomes 03:00, the transition's own
                    // instant, and previousTransition looks only at earlier ones.
                    if (moment.time() != t) {
                        // Skipped when the clocks went forward: the tick runs it at the jump.
                        const QTimeZone::OffsetData jump = zone.previousTransition(moment.addSecs(1));
                        if (jump.atUtc.isValid())
                            moment = jump.atUtc.toTimeZone(zone);
                    }
                    return moment;
                }
            }
        }
        // Also reached on the first day when its matching times all lie before `from`.
        d = d.addDays(1);
    }
    return {};
}

} // namespace

std::optional<QDateTime> NextRun(const TMyEvent &e, const QDateTime &from, TNeverRuns *why)
{
    TNeverRuns reason = TNeverRuns::No;
    const auto never = [&](TNeverRuns r) -> std::optional<QDateTime> {
        reason = r;
        return std::nullopt;
    };
    // The tests run in a fixed order and the first that applies names the reason, so an inactive
    // event that is also done reports Inactive. On success the reason stays No.
    const auto result = [&]() -> std::optional<QDateTime> {
        if (!e.Active)
            return never(TNeverRuns::Inactive);
        if (e.MarkAsDeleted)
            return never(TNeverRuns::Done);
        // FinishType chooses between the run count and the end date, and neither counts without
        // Deadline. The comparison includes equality: 3 runs made of 3 are used up, and so is a
        // limit of 0.
        if (e.Deadline && e.FinishType && e.EffortWas >= e.EffortAll)
            return never(TNeverRuns::RunsUsedUp);
        if (!e.compiledSchedule().possible)
            return never(TNeverRuns::NoSuchMoment);
        const QTimeZone zone = from.timeZone();
        // Cutting the milliseconds keeps the current second in the search: from 10:00:00.700, a
        // run at 10:00:00 can still be the answer.
        QDateTime start = from.addMSecs(-from.time().msec());
        const bool held = BeforeBegin(e, DateTimeFromQ(start));
        // A held event is searched from its begin, so the deadline test below sees the begin's
        // date, and `held` then tells which of the two reasons applies.
        if (held)
            start = QDateTime(DateOfValue(e.DateStart), TimeOfValue(e.DateStart), zone);
        QDate last = QDate(9999, 12, 31);
        if (e.Deadline && !e.FinishType) {
            last = DateOfValue(e.DateFinish); // the last day on which it may run
            if (start.date() > last)
                return never(held ? TNeverRuns::BeginAfterDeadline : TNeverRuns::DeadlinePassed);
        }
        // Disarmed and due: it ran in this due period, and is armed again by the first second
        // that is not due or by the end of the minute.
        if (!held && !e.RunPointer && IsDue(e, start)) {
            // Steps past the current due period, at most to the next full minute. Due in every
            // second and disarmed at 10:00:20, the event continues from 10:01:00; due only at
            // second 0, it continues from 10:00:01.
            QDateTime next = start.addSecs(1);
            while (next.time().second() != 0 && IsDue(e, next))
                next = next.addSecs(1);
            start = next;
        }
        const QDateTime due = firstDueFrom(e, start, last);
        if (due.isValid())
            return due;
        return never(e.Deadline && !e.FinishType ? TNeverRuns::DeadlinePassed : TNeverRuns::NotAgain);
    }();
    if (why)
        *why = reason;
    return result;
}

QString NeverRunsText(TNeverRuns why)
{
    switch (why) {
    case TNeverRuns::No:
        // Leaves the switch for the empty text at the end.
        break;
    case TNeverRuns::Inactive:
        return QStringLiteral("it is not active");
    case TNeverRuns::Done:
        return QStringLiteral("it is done");
    case TNeverRuns::RunsUsedUp:
        return QStringLiteral("its number of runs is used up");
    case TNeverRuns::BeginAfterDeadline:
        return QStringLiteral("its begin lies after its end date");
    case TNeverRuns::NoSuchMoment:
        return QStringLiteral("its date or time does not exist");
    case TNeverRuns::DeadlinePassed:
        return QStringLiteral("its schedule does not fall due before its end date");
    case TNeverRuns::NotAgain:
        return QStringLiteral("its schedule does not fall due again");
    }
    return QString();
}

const TCompiledSchedule &TMyEvent::compiledSchedule() const
{
    const QString *fields[8] = {&Year, &Month, &Week, &Day, &Hour, &Minute, &Second, &Days};
    bool same = m_compiled.valid;
    // Compares buffers, not characters. The cache's copies share the buffers of the fields, so
    // changing a field gives it a new buffer while the old one stays alive here and its address
    // cannot be reused. Equal text in another buffer merely compiles again.
    for (int i = 0; i < 8 && same; ++i)
        same = fields[i]->constData() == m_compiled.sources[i].constData()
            && fields[i]->size() == m_compiled.sources[i].size();
    // The reference points into the event's cache; a call after a pattern change rewrites that
    // same object.
    if (same)
        return m_compiled.schedule;
    for (int i = 0; i < 8; ++i)
        m_compiled.sources[i] = *fields[i];
    TCompiledSchedule &s = m_compiled.schedule;
    s.year = TCompiledPattern::compile(Year);
    s.month = TCompiledPattern::compile(Month);
    s.week = TCompiledPattern::compile(Week);
    s.day = TCompiledPattern::compile(Day);
    s.hour = TCompiledPattern::compile(Hour);
    s.minute = TCompiledPattern::compile(Minute);
    s.second = TCompiledPattern::compile(Second);
    s.days = TCompiledDays::compile(Days);
    s.findPossible();
    m_compiled.valid = true;
    return s;
}

void EncodeSchedule(TMyEvent &e, int type, const TScheduleInputs &in)
{
    const QString any = QStringLiteral("*");
    const QString h = num(in.time.hour()), m = num(in.time.minute()), s = num(in.time.second());
    // Writes all eight patterns each time, so nothing of an earlier schedule type is left behind
    // to narrow the new one.
    auto set = [&](QString y, QString mo, QString d, QString hh, QString mm, QString ss, QString days) {
        e.Year = y;
        e.Month = mo;
        e.Day = d;
        e.Hour = hh;
        e.Minute = mm;
        e.Second = ss;
        e.Week = any;
        e.Days = days;
        e.EventSchIndex = type;
    };
    switch (type) {
    case stOnce:
        set(num(in.date.year()), num(in.date.month()), num(in.date.day()), h, m, s, any);
        break;
    case stMinutely:
        set(any, any, any, any, QStringLiteral("*/") + num(in.every), any, any);
        break;
    case stHourly:
        set(any, any, any, QStringLiteral("*/") + num(in.every), num(in.minute), any, any);
        break;
    case stDaily: {
        QString days;
        // Monday and Wednesday ticked give "13". No day ticked is written as "*", just like all
        // seven, and so reads back as all ticked.
        for (int d = 0; d < 7; ++d)
            if (in.dailyDays[d])
                days += QChar(u'1' + d);
        set(any, any, any, h, m, s, (days.isEmpty() || days.size() == 7) ? any : days);
        break;
    }
    case stWeekly:
        set(any, any, any, h, m, s, num(in.weekday));
        break;
    case stMonthly:
        set(any, any, num(in.monthDay), h, m, s, any);
        break;
    case stAnnually:
        set(any, num(in.date.month()), num(in.date.day()), h, m, s, any);
        break;
    default:
        break;
    }
}

TScheduleInputs ScheduleInputsOf(const TMyEvent &e)
{
    TScheduleInputs in;
    in.date = DateOfValue(PatternDate(e.Year, e.Month, e.Day));
    in.time = TimeOfValue(PatternTime(e.Hour, e.Minute, e.Second));
    // Drops milliseconds a time taken from a day fraction may carry, so that inputs can be
    // compared with ==.
    in.time = QTime(in.time.hour(), in.time.minute(), in.time.second());
    if (e.EventSchIndex == stMinutely)
        in.every = every(e.Minute, in.every);
    else if (e.EventSchIndex == stHourly)
        in.every = every(e.Hour, in.every);
    in.minute = qBound(0, number(e.Minute, 0), 59);
    const bool allDays = e.Days.trimmed().isEmpty() || e.Days == u"*";
    bool weekdayFound = false;
    for (int d = 1; d <= 7; ++d) {
        // The digits are tried from 1 to 7, so the weekday is the lowest one named, wherever it
        // stands: "53" ticks Wednesday and Friday and gives weekday 3. With "*" all days are
        // ticked, but the weekday keeps its default.
        const bool named = e.Days.contains(QChar(u'0' + d));
        in.dailyDays[size_t(d - 1)] = allDays || named;
        if (named && !weekdayFound) {
            in.weekday = d;
            weekdayFound = true;
        }
    }
    in.monthDay = qBound(0, number(e.Day, in.monthDay), 31);
    return in;
}

} // namespace zt
