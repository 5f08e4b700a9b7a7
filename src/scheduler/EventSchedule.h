#pragma once

#include "scheduler/MyEvent.h"
#include "scheduler/Patterns.h"

#include <QDate>
#include <QTime>
#include <array>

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
