/*
 * Provides two commands on wall-clock moments: one lists the difference between two dates, the
 * other adds an offset to one. Both read their moments with parseWallTime() and leave the
 * arithmetic to the dates difference tools. Bad input ends in fail(), which prints to stderr and
 * gives exit code 2. The adding command strips its options from the arguments step by step and
 * uses the shrinking count to learn which kinds were given.
 */
#include "cli/Command.h"
#include "tools/DatesDifference.h"

namespace {

using namespace zt::cli;

// "yyyy-mm-dd hh:nn:ss" as a wall-clock reading: a time the daylight-saving change skips
// is still a time the calendar and the clock can show.
bool parseWallTime(const QString &text, QDateTime *moment)
{
    // The layout is fixed: ten characters of date, a blank at index 10 and eight of time from
    // index 11, 19 in all. A text such as "2024-1-5 08:00:00" is refused by its length alone.
    if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
        return false;
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    // Date and time are checked apart, without joining them in a time zone, so an hour skipped by
    // daylight saving passes. *moment is written only after these checks.
    if (!date.isValid() || !time.isValid() || date.year() < 1)
        return false;
    *moment = zt::WallTime(date, time);
    return true;
}

QString notAMoment(const QString &text)
{
    return QStringLiteral("\"%1\" is not a moment \"yyyy-mm-dd hh:nn:ss\"").arg(text);
}

// The dates difference window's Information list, one "text<TAB>value" line per row.
int datediff(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: datediff \"yyyy-mm-dd hh:nn:ss\" \"yyyy-mm-dd hh:nn:ss\""));
    QDateTime date1, date2;
    // Pairs each text with the variable it fills, so the loop writes date1 and date2 through the
    // pointers. The first unreadable text ends the command.
    for (const auto &[text, moment] : {std::pair {args.at(0), &date1}, std::pair {args.at(1), &date2}}) {
        if (!parseWallTime(text, moment))
            return fail(notAMoment(text));
    }
    for (const zt::TDifferenceRow &row : zt::DifferenceRows(date1, date2))
        out(row.text + QLatin1Char('\t') + row.value);
    return 0;
}

// A whole number of a unit, within what the window's box for it takes.
bool takeAmount(QStringList &args, const char *option, int limit, qint64 *amount, QString *error)
{
    const QString name = QString::fromLatin1(option);
    QString text;
    // An absent option is no error: the amount keeps the value it had. takeOption() takes whatever
    // follows the name, so "--days -3" reads as minus three.
    if (!takeOption(args, name, &text))
        return true;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // The limit holds in both directions. toLongLong() clears ok for text that is no whole number,
    // such as "1.5", and for one too large for 64 bits.
    if (!ok || value < -limit || value > limit) {
        *error = QStringLiteral("%1 wants a whole number from %2 to %3, not \"%4\"")
                     .arg(name)
                     .arg(-limit)
                     .arg(limit)
                     .arg(text);
        return false;
    }
    *amount = value;
    return true;
}

// Date 2 of the "Calculation" commands: Date 1 plus the amounts, or plus the weeks.
int dateadd(QStringList args)
{
    // args is this function's own copy, so options can be removed from it freely.
    const QString usage = QStringLiteral(
        "usage: dateadd \"yyyy-mm-dd hh:nn:ss\" [--years N] [--months N] [--days N] [--hours N] "
        "[--minutes N] [--seconds N] | --weeks N");
    zt::TDateOffset offset;
    qint64 weeks = 0;
    QString error;
    const int before = int(args.size());
    // The chain stops at the first bad amount, so error holds that option's message. One
    // occurrence of each option is taken; a repeated one stays in args and leads to the usage
    // message below.
    const bool read = takeAmount(args, "--years", zt::OffsetLimit::Years, &offset.years, &error)
        && takeAmount(args, "--months", zt::OffsetLimit::Months, &offset.months, &error)
        && takeAmount(args, "--days", zt::OffsetLimit::Days, &offset.days, &error)
        && takeAmount(args, "--hours", zt::OffsetLimit::Hours, &offset.hours, &error)
        && takeAmount(args, "--minutes", zt::OffsetLimit::Minutes, &offset.minutes, &error)
        && takeAmount(args, "--seconds", zt::OffsetLimit::Seconds, &offset.seconds, &error);
    if (!read)
        return fail(error);
    // Compares counts, not values, so "--days 0" still counts as an amount given. For a moment
    // with "--months 1", args shrinks from 3 to 1 and amounts is true; the weeks step then removes
    // nothing and byWeeks stays false. With "--days 1 --weeks 1" it goes from 5 to 3 to 1, both
    // are true, and the command is refused.
    const bool amounts = int(args.size()) != before;
    const int beforeWeeks = int(args.size());
    if (!takeAmount(args, "--weeks", zt::OffsetLimit::Weeks, &weeks, &error))
        return fail(error);
    const bool byWeeks = int(args.size()) != beforeWeeks;
    // The window has the weeks on a page part of their own, with a command of its own.
    if (args.size() != 1 || (amounts && byWeeks))
        return fail(usage);
    // By now args holds exactly one entry, the starting moment.
    QDateTime date1;
    if (!parseWallTime(args.first(), &date1))
        return fail(notAMoment(args.first()));
    const std::optional<QDateTime> date2
        = byWeeks ? zt::AddWeeks(date1, weeks) : zt::AddDateOffset(date1, offset);
    // An empty result means the sum left the range of years, and nothing is printed to stdout.
    if (!date2)
        return fail(QStringLiteral("the sum falls outside the years 1 to 9999"));
    out(date2->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return 0;
}

const Registration regDatediff({"datediff", "datediff \"yyyy-mm-dd hh:nn:ss\" \"yyyy-mm-dd hh:nn:ss\"",
    [](const QStringList &args) { return datediff(args); },
    "The dates difference window's Information list for Date 1 and Date 2, one \"text<TAB>value\" line per "
    "row, in the window's order: the two dates, \"Total:\", the distance in years, months, weeks, days, "
    "hours, minutes and seconds, then \"Time Difference:\" and the difference in years, months and days and "
    "in hours, minutes and seconds when the dates differ. A row without a value ends with the tab; an "
    "empty row is a lone tab. Names and formats follow the locale. The moments are read as the clock "
    "shows them: a daylight-saving change adds or takes no hour."});
const Registration regDateadd({"dateadd",
    "dateadd \"yyyy-mm-dd hh:nn:ss\" [--years N] [--months N] [--days N] [--hours N] [--minutes N] "
    "[--seconds N] | --weeks N",
    [](const QStringList &args) { return dateadd(args); },
    "Date 2 of the dates difference window's \"Calculation\" commands, as \"yyyy-mm-dd hh:nn:ss\": the "
    "moment "
    "plus the seconds, minutes and hours as exact spans, then the days, months and years by the calendar "
    "(a day the month lacks becomes its last day: 2024-01-31 plus one month is 2024-02-29); or, with "
    "--weeks alone, the moment plus seven days a week. Negative amounts subtract. A sum outside the years 1 "
    "to 9999 is an error."});

} // namespace
