/*
 * Holds the calendar's selected day and works out what the to-do views derive from it: which
 * entries pass the filters, how far off and in which tone they are, the day's statistics and the
 * month captions. Filters are a plain copy of the options, so edits reach the settings through
 * toOptions.
 */
#include "organiser/ToDoCalendar.h"

#include "core/Options.h"
#include "organiser/ToDo.h"

namespace zt {

QDate &CalendarDate()
{
    // Starts as a null date; callers set the day through the returned reference.
    static QDate date;
    return date;
}

TToDoFilters TToDoFilters::fromOptions()
{
    const TOptions &o = Options();
    // Filled by position, so the order must match the fields of TToDoFilters.
    return {o.SHOWALL, o.HEXPIRED, o.HDONE, o.HINCOMING};
}

void TToDoFilters::toOptions() const
{
    TOptions &o = Options();
    o.SHOWALL = showAll;
    o.HEXPIRED = hideExpired;
    o.HDONE = hideDone;
    o.HINCOMING = hideIncoming;
}

bool ToDoListed(const TMyToDoItem &item, const QDate &day, const TToDoFilters &filters)
{
    const QDate itemDay = item.day();
    if (!filters.showAll && itemDay != day)
        return false;
    if (filters.hideExpired && itemDay < day)
        return false;
    if (filters.hideIncoming && itemDay > day)
        return false;
    return !(filters.hideDone && item.Done);
}

qint64 ToDoDayDifference(const TMyToDoItem &item, const QDate &day)
{
    return day.daysTo(item.day());
}

TToDoTone ToDoToneOf(const TMyToDoItem &item, const QDate &day)
{
    const qint64 days = ToDoDayDifference(item, day);
    return days > 0 ? TToDoTone::Later : days < 0 ? TToDoTone::Earlier : TToDoTone::SameDay;
}

std::array<TDayStatistic, 4> DayStatistics(const QDate &day)
{
    return {{
        {"Day Of Year", day.dayOfYear()},
        {"Day Of Month", day.day()},
        {"Day Of Week", day.dayOfWeek()},
        {"Days In Year", day.daysInYear()},
    }};
}

QString YearViewMonthName(int month, const QLocale &locale)
{
    const QString full = locale.standaloneMonthName(month, QLocale::LongFormat);
    // In English "June" stays whole while "January" becomes "Jan.".
    if (full.size() <= 4)
        return full;
    return locale.standaloneMonthName(month, QLocale::ShortFormat) + u'.';
}

} // namespace zt
