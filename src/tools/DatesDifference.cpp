/*
 * Works out the distance between two wall-clock moments and adds amounts to one, giving rows and
 * text ready for display. DifferenceRows joins totals taken from the seconds between the moments
 * with the years, months and days of CalendarDifference, which counts along the calendar.
 * AddDateOffset and AddWeeks go the other way and refuse results outside the years 1 to 9999.
 * Nothing is stored between calls, and moments are expected in UTC, as WallTime builds them.
 */
#include "tools/DatesDifference.h"

#include "core/DateTimeFormat.h"
#include "core/Language.h"

#include <cstdlib>
#include <utility>

namespace zt {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr int kLastYear = 9999;

QString dt(const char *key)
{
    return Lang("datetime", key);
}

// " 1 years 2 months": each non-zero amount with its unit, trimmed and lower-cased.
QString amountsLine(std::initializer_list<std::pair<int, const char *>> amounts, const QLocale &locale)
{
    QString line;
    for (const auto &[n, unit] : amounts) {
        if (n != 0)
            line += QStringLiteral(" %1 %2").arg(n).arg(dt(unit));
    }
    return locale.toLower(line.trimmed());
}

bool withinCalendar(const QDateTime &moment)
{
    return moment.isValid() && moment.date().year() >= 1 && moment.date().year() <= kLastYear;
}

} // namespace

QDateTime WallTime(const QDate &date, const QTime &time)
{
    // Rebuilding the time drops its milliseconds. The parts of an invalid time are -1, so midnight
    // is used for it instead.
    const QTime whole(time.hour(), time.minute(), time.second());
    return QDateTime(date, time.isValid() ? whole : QTime(0, 0), Qt::UTC);
}

TCalendarDifference CalendarDifference(const QDate &a, const QDate &b)
{
    const QDate &early = a <= b ? a : b;
    const QDate &late = a <= b ? b : a;
    TCalendarDifference d;
    d.years = late.year() - early.year();
    // A later date in an earlier month borrows a year as 12 months: November 2023 to February 2024
    // starts as 1 year and ends as 0 years and 12 + 2 - 11 = 3 months.
    if (late.month() < early.month()) {
        d.months = 12;
        --d.years;
    }
    d.months += late.month() - early.month();
    if (late.day() < early.day()) {
        // A month is borrowed: the days left in the earlier date's month, then the later day.
        d.days = early.daysInMonth();
        // With no month to take, a year is broken up and one of its 12 months becomes the borrowed
        // days. 15 March 2023 to 10 March 2024 gives 0 years, 11 months and 31 + 10 - 15 = 26
        // days. The years cannot go below 0 here, because equal months with an earlier day mean a
        // later year.
        if (d.months != 0) {
            --d.months;
        } else {
            --d.years;
            d.months = 11;
        }
    }
    d.days += late.day() - early.day();
    return d;
}

QString ShortDateLongTime(const QDateTime &moment, const QLocale &locale)
{
    return FormatDateTime(QStringLiteral("ddddd tt"), moment, locale);
}

QString DifferenceTitle(const QDateTime &date1, const QDateTime &date2, const QLocale &locale)
{
    return dt("Time Difference") + QStringLiteral(" : ") + ShortDateLongTime(date1, locale)
        + QStringLiteral(" - ") + ShortDateLongTime(date2, locale);
}

QList<TDifferenceRow> DifferenceRows(const QDateTime &date1, const QDateTime &date2, const QLocale &locale)
{
    const auto both = [&](const char *unit, const char *pattern1, const char *pattern2) {
        return dt(unit) + FormatDateTime(QString::fromLatin1(pattern1), date1, locale)
            + FormatDateTime(QString::fromLatin1(pattern2), date2, locale);
    };
    const auto measure = [](const QString &text, qint64 value) {
        return TDifferenceRow {text, QString::number(value), TDifferenceRow::Measure};
    };
    const auto dateRow = [&](const char *number, const QDateTime &d) {
        return TDifferenceRow {dt("Date") + QString::fromLatin1(number)
                + FormatDateTime(QStringLiteral(" ( dddd , mmmm )"), d, locale),
            ShortDateLongTime(d, locale), TDifferenceRow::DateImage};
    };

    const qint64 s = std::abs(date1.secsTo(date2));
    // The closing lines show these parts as they are, while the Months total rounds them: 1
    // January to 25 February is 1 month 24 days there, but 2 in the total.
    const TCalendarDifference cal = CalendarDifference(date1.date(), date2.date());
    // A difference of more than 20 days counts as one more month.
    const int months = 12 * cal.years + cal.months + (cal.days > 20 ? 1 : 0);
    // The brackets hold the ISO week numbers of the two dates, not a count; 1 January 2023 shows
    // 52.
    const QString weeks = dt("Weeks")
        + QStringLiteral(" ( %1 - %2 ) ").arg(date1.date().weekNumber()).arg(date2.date().weekNumber());

    // Divisions drop the remainder: 365 days give 1460 / 1461 = 0 years, 366 days give 1. Days are
    // counted between the dates, so 23:00 to 01:00 the next day is 1 day but 2 hours. The empty
    // rows are spacers.
    QList<TDifferenceRow> rows {
        dateRow(" 1 ", date1),
        dateRow(" 2 ", date2),
        {},
        {Lang("state", "Total") + QLatin1Char(':'), {}},
        // An average year of 365.25 days.
        measure(both("Years", " ( yyyy -", " yyyy )"), s * 4 / (1461 * kSecondsPerDay)),
        measure(both("Months", " ( mmmm -", " mmmm )"), months),
        measure(weeks, s / (7 * kSecondsPerDay)),
        measure(both("Days", " ( dd -", " dd )"),
            std::abs(date2.date().toJulianDay() - date1.date().toJulianDay())),
        measure(both("Hours", " ( hh -", " hh )"), s / 3600),
        measure(both("Minutes", " ( nn -", " nn )"), s / 60),
        measure(both("Seconds", " ( ss -", " ss )"), s),
        {},
    };

    const QString dateLine
        = amountsLine({{cal.years, "Years"}, {cal.months, "Months"}, {cal.days, "Days"}}, locale);
    // The clock readings are compared part by part, each on its own, without borrowing.
    const QTime t1 = date1.time(), t2 = date2.time();
    const QString timeLine = amountsLine(
        {{std::abs(t1.hour() - t2.hour()), "Hours"}, {std::abs(t1.minute() - t2.minute()), "Minutes"},
            {std::abs(t1.second() - t2.second()), "Seconds"}},
        locale);
    // For two equal moments both lines are empty, and the list ends without this heading.
    if (!dateLine.isEmpty() || !timeLine.isEmpty())
        rows.append({dt("Time Difference") + QLatin1Char(':'), {}});
    for (const QString &line : {dateLine, timeLine}) {
        if (!line.isEmpty())
            rows.append({line, {}, TDifferenceRow::DifferenceLine});
    }
    return rows;
}

std::optional<QDateTime> AddDateOffset(const QDateTime &date1, const TDateOffset &offset)
{
    const auto within = [](qint64 value, qint64 limit) { return value >= -limit && value <= limit; };
    // The limits are checked before any arithmetic, since the products below and the casts to int
    // rely on them.
    if (!within(offset.years, OffsetLimit::Years) || !within(offset.months, OffsetLimit::Months)
        || !within(offset.days, OffsetLimit::Days) || !within(offset.hours, OffsetLimit::Hours)
        || !within(offset.minutes, OffsetLimit::Minutes) || !within(offset.seconds, OffsetLimit::Seconds))
        return std::nullopt;
    QDateTime d = date1.addSecs(offset.seconds).addSecs(offset.minutes * 60).addSecs(offset.hours * 3600);
    // Days go before months, and the order shows in the result: 30 January 2023 plus 1 day and 1
    // month is 31 January, then 28 February. Months first would end on 1 March.
    d = d.addDays(offset.days);
    // QDate lowers a day the target month lacks to its last day.
    d = QDateTime(d.date().addMonths(int(offset.months)), d.time(), Qt::UTC);
    // Years come last: 31 January 2023 plus 1 month and 1 year goes by 28 February 2023 to 28
    // February 2024, not to the 29th.
    d = QDateTime(d.date().addYears(int(offset.years)), d.time(), Qt::UTC);
    // Only the final sum is checked, so a step may pass the year 9999 if a later one brings it
    // back.
    if (!withinCalendar(d))
        return std::nullopt;
    return d;
}

std::optional<QDateTime> AddWeeks(const QDateTime &date1, qint64 weeks)
{
    if (weeks < -OffsetLimit::Weeks || weeks > OffsetLimit::Weeks)
        return std::nullopt;
    const QDateTime d = date1.addDays(7 * weeks);
    if (!withinCalendar(d))
        return std::nullopt;
    return d;
}

} // namespace zt
