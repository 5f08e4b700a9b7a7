/*
 * Works out which date each of the 42 cells shows and which week number each row carries; both
 * rest on LeadingDays() and WeekdayNumber().
 */
#include "controls/CalendarGrid.h"

namespace zt::CalendarGrid {

int WeekdayNumber(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1; // Qt: 1 = Monday ... 7 = Sunday
}

int WeekdayNumberOf(TDayOfWeek day)
{
    return day == dwSunday ? 1 : int(day) + 2;
}

TDayOfWeek DayOfWeekOf(int weekdayNumber)
{
    return weekdayNumber <= 1 || weekdayNumber > 7 ? dwSunday : TDayOfWeek(weekdayNumber - 2);
}

int LocaleFirstWeekday(const QLocale &locale)
{
    const int d = int(locale.firstDayOfWeek()) - 1; // 0 = Monday ... 6 = Sunday
    const int n = (d + 2) % 7;
    return n == 0 ? 7 : n;
}

// With Monday first (2) and a 1st on Sunday (1), the result is 1 - 2 + 7 = 6.
int LeadingDays(int year, int month, int firstWeekday)
{
    const int w = WeekdayNumber(QDate(year, month, 1));
    return firstWeekday < w ? w - firstWeekday : w - firstWeekday + 7;
}

QDate CellDate(int year, int month, int firstWeekday, int cell)
{
    return QDate(year, month, 1).addDays(cell - LeadingDays(year, month, firstWeekday));
}

namespace {
int rawWeekNumber(const QDate &x, int firstWeekday)
{
    const QDate jan1(x.year(), 1, 1);
    // Here a is the number of days from 1 January to the year's first row start. Up to 3, that row
    // is week 1; from 4, the row before it has four days or more in the year, so it is week 2.
    const int a = (firstWeekday - WeekdayNumber(jan1) + 7) % 7;
    const int b = a <= 3 ? 7 - a : 13 - a;
    return int((b + jan1.daysTo(x) + 1) / 7);
}
} // namespace

int WeekNumber(const QDate &rowStart, int firstWeekday)
{
    const int week = rawWeekNumber(rowStart, firstWeekday);
    // The last days of December may already belong to the next year's first week.
    if (week == 53 && rawWeekNumber(rowStart.addDays(7), firstWeekday) == 2)
        return 1;
    return week;
}

int RowWeekNumber(int year, int month, int firstWeekday, int row)
{
    return WeekNumber(CellDate(year, month, firstWeekday, 7 * row), firstWeekday);
}

} // namespace zt::CalendarGrid
