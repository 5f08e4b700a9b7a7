#pragma once

#include <QDate>
#include <QLocale>

namespace zt {

enum TDayOfWeek { dwMonday, dwTuesday, dwWednesday, dwThursday, dwFriday, dwSaturday, dwSunday };

// The month calendar's arithmetic, apart from any drawing. Weekdays are numbered 1 = Sunday
// ... 7 = Saturday throughout, as the calendar stores its first day of the week.
namespace CalendarGrid {

constexpr int kCells = 42; // six rows of seven days

int WeekdayNumber(const QDate &date);
int WeekdayNumberOf(TDayOfWeek day); // dwMonday -> 2 ... dwSaturday -> 7, dwSunday -> 1
TDayOfWeek DayOfWeekOf(int weekdayNumber);
// The locale's first day of the week as a weekday number.
int LocaleFirstWeekday(const QLocale &locale = QLocale());

// Days of the previous month before the 1st: 1 to 7, a whole row when the month starts on
// the first day of the week.
int LeadingDays(int year, int month, int firstWeekday);
// The date shown in cell k (row k div 7, column k mod 7) of the month's grid.
QDate CellDate(int year, int month, int firstWeekday, int cell);
// The week number of the row that starts with `rowStart`, by the four-day rule (ISO 8601
// when the week starts on Monday).
int WeekNumber(const QDate &rowStart, int firstWeekday);
// The week number of grid row 0..5.
int RowWeekNumber(int year, int month, int firstWeekday, int row);

} // namespace CalendarGrid

} // namespace zt
