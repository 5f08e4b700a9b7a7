/*
 * Provides two commands that print computed tables: the moon's values for one moment and the grid
 * of one month. Each takes its options out of a copy of the arguments, refuses leftovers, and
 * hands the numbers to the astronomy or calendar grid code. The output is tab-separated lines for
 * other programs to read.
 */
#include "cli/Command.h"
#include "controls/CalendarGrid.h"
#include "info/Astronomy.h"
#include "platform/Clock.h"

namespace {

using namespace zt::cli;

// The tooltip's moon values for one moment, one "name<TAB>value" line each.
int moon(QStringList args)
{
    // The current time stands unless takeMoment() finds "--at", since it leaves the variable alone
    // when the option is absent.
    QDateTime moment = zt::clock().now();
    QString error;
    if (!takeMoment(args, &moment, &error))
        return fail(error);
    if (!args.isEmpty())
        return fail(QStringLiteral("usage: moon [--at \"yyyy-mm-dd hh:nn:ss\"]"));
    const zt::TMoonInfo m = zt::ComputeMoonInfo(zt::ToDateTimeValue(moment));
    const auto line = [](const char *name, const QString &value) {
        out(QLatin1String(name) + QLatin1Char('\t') + value);
    };
    // QString::number() writes a point as the decimal sign in any locale, so scripts can read
    // these values everywhere.
    line("distance_km", QString::number(m.distance, 'f', 1));
    line("age_days", QString::number(m.age, 'f', 3));
    line("illuminated_fraction", QString::number(m.illuminated, 'f', 4));
    line("last_new", zt::DateTimeValueText(m.lastNew));
    line("next_first_quarter", zt::DateTimeValueText(m.firstQuarter));
    line("next_full", zt::DateTimeValueText(m.full));
    line("next_last_quarter", zt::DateTimeValueText(m.lastQuarter));
    line("next_new", zt::DateTimeValueText(m.nextNew));
    return 0;
}

// The month grid: per row the week number and the seven day numbers, tab-separated.
int calendar(QStringList args)
{
    const QString usage
        = QStringLiteral("usage: calendar --year Y --month M [--first-day monday|...|sunday]");
    QString yearText, monthText, firstText;
    if (!takeOption(args, QStringLiteral("--year"), &yearText)
        || !takeOption(args, QStringLiteral("--month"), &monthText))
        return fail(usage);
    int firstWeekday = zt::CalendarGrid::LocaleFirstWeekday(QLocale::system());
    if (takeOption(args, QStringLiteral("--first-day"), &firstText)) {
        static const char *const names[]
            = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
        // Weekdays count from 1 for Sunday to 7 for Saturday, unlike Qt's own numbering, where
        // Monday is 1. "Monday" matches index 1 and gives 2. Zero is left over when no name
        // matches, whatever the case of its letters.
        firstWeekday = 0;
        for (int i = 0; i < 7; ++i)
            if (firstText.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                firstWeekday = i + 1;
        if (firstWeekday == 0)
            return fail(QStringLiteral("unknown first day \"%1\"").arg(firstText));
    }
    bool okYear = false, okMonth = false;
    const int year = yearText.toInt(&okYear);
    const int month = monthText.toInt(&okMonth);
    // Text that is no number clears its ok flag. A "--first-day" without a value is still in args
    // here and so gives the usage message.
    if (!args.isEmpty() || !okYear || !okMonth || month < 1 || month > 12 || year < 1 || year > 9999)
        return fail(usage);
    for (int row = 0; row < 6; ++row) {
        // The grid has six rows whatever the month's length. Cells are numbered from 0 row by row,
        // so row 2, column 3 is cell 17, and the last is 41.
        QString text = QString::number(zt::CalendarGrid::RowWeekNumber(year, month, firstWeekday, row));
        for (int column = 0; column < 7; ++column)
            text += QLatin1Char('\t')
                + QString::number(
                    zt::CalendarGrid::CellDate(year, month, firstWeekday, 7 * row + column).day());
        out(text);
    }
    return 0;
}

const Registration regMoon(
    {"moon", "moon [--at \"yyyy-mm-dd hh:nn:ss\"]", [](const QStringList &args) { return moon(args); },
        "The information tooltip's moon values for the moment (now when --at is not given), one "
        "\"name<TAB>value\" line each: distance_km, age_days, illuminated_fraction, last_new and the next "
        "first quarter, full, last quarter and new moon."});
const Registration regCalendar({"calendar", "calendar --year Y --month M [--first-day monday|...|sunday]",
    [](const QStringList &args) { return calendar(args); },
    "The month calendar's grid: six lines of the week number and the seven day numbers, tab-separated, days "
    "of the months around included. The week starts on the locale's first day unless --first-day names "
    "one."});
} // namespace
