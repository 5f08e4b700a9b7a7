#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <array>

namespace zt {

class TMyToDoItem;

// The day selected in the to-do calendar, for the whole program.
QDate &CalendarDate();

// The to-do list's filters, as the settings SHOWALL, HEXPIRED, HDONE and HINCOMING keep them.
struct TToDoFilters {
    bool showAll = true;
    bool hideExpired = false;
    bool hideDone = false;
    bool hideIncoming = false;

    static TToDoFilters fromOptions();
    void toOptions() const;
};

// Whether the list shows the entry while `day` is selected: without showAll only that day's
// entries, and each hiding filter on top.
bool ToDoListed(const TMyToDoItem &item, const QDate &day, const TToDoFilters &filters);

// Whole days from `day` to the entry's day: positive when the entry is later.
qint64 ToDoDayDifference(const TMyToDoItem &item, const QDate &day);

// How a row is coloured against the selected day.
enum class TToDoTone { SameDay, Later, Earlier };
TToDoTone ToDoToneOf(const TMyToDoItem &item, const QDate &day);

// The four rows of the calendar's statistics list: day of year, day of month, day of week
// (Monday 1 .. Sunday 7) and days in year, each with the English key of its caption.
struct TDayStatistic {
    const char *caption;
    int value;
};
std::array<TDayStatistic, 4> DayStatistics(const QDate &day);

// A month's caption in the calendar's year view: the long name, or the short name and "."
// when the long one has more than four characters.
QString YearViewMonthName(int month, const QLocale &locale = QLocale());

} // namespace zt
