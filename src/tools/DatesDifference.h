#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace zt {

// The dates here are wall-clock readings, as the user picks them on a calendar and a clock:
// they are kept as QDateTime in UTC, so a daylight-saving change never shifts a difference
// or a sum by an hour. Seconds are whole.
QDateTime WallTime(const QDate &date, const QTime &time);

// Years, months and days between the calendar dates of two moments, the earlier one first
// whichever way round they are given; the time of day does not count.
struct TCalendarDifference {
    int years = 0;
    int months = 0;
    int days = 0;
    bool operator==(const TCalendarDifference &) const = default;
};
TCalendarDifference CalendarDifference(const QDate &a, const QDate &b);

// One row of the Information list.
struct TDifferenceRow {
    enum Image { NoImage = -1, Measure = 0, DateImage = 1, DifferenceLine = 2 };
    QString text;
    QString value;
    Image image = NoImage; // rows without an image are headings, drawn bold
    bool operator==(const TDifferenceRow &) const = default;
};

// The Information list for two moments, in its order: the two dates, the totals in every
// unit (absolute distances), then the calendar difference in words when there is one.
QList<TDifferenceRow> DifferenceRows(
    const QDateTime &date1, const QDateTime &date2, const QLocale &locale = QLocale());

// "Time Difference : DATE1 - DATE2", the window's title.
QString DifferenceTitle(const QDateTime &date1, const QDateTime &date2, const QLocale &locale = QLocale());

// A moment in the desktop's short date and long time format.
QString ShortDateLongTime(const QDateTime &moment, const QLocale &locale = QLocale());

// What the "Calculation" commands add to Date 1. Negative values subtract.
struct TDateOffset {
    qint64 years = 0;
    qint64 months = 0;
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
};

// The largest amount of each unit the commands take, either way: enough to cross the whole
// calendar, small enough that no sum overflows.
namespace OffsetLimit {
inline constexpr int Years = 9999;
inline constexpr int Months = 12 * Years;
inline constexpr int Weeks = 530000;
inline constexpr int Days = 3700000;
inline constexpr int Hours = 24 * Days;
inline constexpr int Minutes = 2000000000;
inline constexpr int Seconds = 2000000000;
} // namespace OffsetLimit

// Date 1 plus the seconds, minutes and hours as exact spans, then the days, months and years
// by the calendar (a day the target month lacks becomes its last day; the time of day stays).
// nullopt when an amount is past its limit or the sum leaves the years 1 to 9999.
std::optional<QDateTime> AddDateOffset(const QDateTime &date1, const TDateOffset &offset);
// Date 1 plus seven days for each week; nullopt as above.
std::optional<QDateTime> AddWeeks(const QDateTime &date1, qint64 weeks);

} // namespace zt
