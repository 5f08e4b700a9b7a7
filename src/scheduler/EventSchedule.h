#pragma once

#include "scheduler/MyEvent.h"
#include "scheduler/Patterns.h"

#include <QDate>
#include <QTime>
#include <array>
#include <optional>

namespace zt {

// True when all eight patterns of the event hold for the moment (milliseconds ignored).
// Activity, start type and deadlines are the tick's business.
bool IsDue(const TMyEvent &event, const QDateTime &moment);
bool IsDue(const TMyEvent &event, const TMomentParts &moment);

// The latest moment strictly between `after` and `before` at which the event is due, looking
// back at most `maxDays` days from `before`; invalid when there is none. Wall times are those
// of `before`'s zone. An event whose patterns can never match is not searched at all; any
// other costs at most a few hundred component tests per day looked at, however long the gap.
// Given `tests`, the number of component tests made is added to it.
QDateTime LastDueBetween(const TMyEvent &event, const QDateTime &after, const QDateTime &before, int maxDays,
    qint64 *tests = nullptr);

// Whether the moment lies before the event's begin date and time, when the event is held
// back by it: an event that starts with the program is not, nor one without a begin (a begin
// on or before 30 December 1899). `moment` is a wall-clock value of the events file's kind.
bool BeforeBegin(const TMyEvent &event, TDateTime moment);

// Why an event will not run again.
enum class TNeverRuns {
    No, // it runs again
    Inactive,
    Done, // marked done ("Inactive when done")
    RunsUsedUp, // an "After" deadline whose runs are all made
    BeginAfterDeadline, // the begin lies after the last day of an "End date" deadline
    NoSuchMoment, // the patterns name a moment no calendar has (30 February, minute 60, ...)
    DeadlinePassed, // no due moment left on or before the end date
    NotAgain, // the schedule does not fall due again (a one-off in the past)
};

// The first moment at or after `from` (whole seconds) at which the tick runs the event's
// action, from what the tick tests: the patterns, the begin, the deadline or run count, the
// active and done marks, and the arming (a disarmed event that is due at `from` waits for its
// next due period). Invalid when it never runs again; `why` then says why. Days are walked
// only where year, month, day, weekday and week can match, whole years and months that
// cannot are skipped, and inside a matching day the hours, minutes and seconds are tested
// once each; the search looks at most kNextRunYears ahead, after which the calendar repeats.
// Wall times are those of `from`'s zone; a wall time the clocks skipped gives the first
// second after the jump, where the tick runs it.
inline constexpr int kNextRunYears = 400;
std::optional<QDateTime> NextRun(const TMyEvent &event, const QDateTime &from, TNeverRuns *why = nullptr);
// A short English text for a reason, for "Never runs: <why>".
QString NeverRunsText(TNeverRuns why);

// The schedule types of the editor, in its order (the event's EventSchIndex).
enum TScheduleType { stOnce, stMinutely, stHourly, stDaily, stWeekly, stMonthly, stAnnually };

// What the editor offers for each schedule type.
struct TScheduleInputs {
    QDate date; // once, annually
    QTime time; // once, daily, weekly, monthly, annually
    int every = 1; // minutely: 1..30 minutes; hourly: 1..12 hours
    int minute = 0; // hourly: the minute of the hour
    std::array<bool, 7> dailyDays = {}; // daily: Monday..Sunday ticked
    int weekday = 1; // weekly: 1 Monday .. 7 Sunday
    int monthDay = 1; // monthly: 0..31 (days a month lacks are skipped)
    bool operator==(const TScheduleInputs &) const = default;
};

// Writes the eight patterns (and EventSchIndex) for a schedule type; other types change nothing.
void EncodeSchedule(TMyEvent &event, int scheduleType, const TScheduleInputs &inputs);

// The editor's inputs read back from the patterns, the other way round: date and time through
// PatternDate and PatternTime, N from the text after "/" of Minute (minutely) or Hour (hourly),
// M from Minute, the ticked days from the digits of Days (all when "*" or empty), the weekday
// from its first digit, D from Day. What does not read keeps the value of TScheduleInputs.
TScheduleInputs ScheduleInputsOf(const TMyEvent &event);

} // namespace zt
