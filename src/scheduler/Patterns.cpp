#include "scheduler/Patterns.h"

#include "platform/Clock.h"

#include <climits>

namespace zt {

namespace {

// A whole decimal number with an optional sign; false when there is anything else or it
// does not fit an int.
bool wholeNumber(QStringView text, int *value)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-')) {
        negative = text.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i == text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        if (v > qint64(INT_MAX) + 1)
            return false;
    }
    v = negative ? -v : v;
    if (v > INT_MAX)
        return false;
    *value = int(v);
    return true;
}

} // namespace

TCompiledPattern TCompiledPattern::compile(QStringView pattern)
{
    // Upper and lower case cannot change whether a text is "*", "x/N" or a number, so only
    // the surrounding blanks are removed.
    const QStringView p = pattern.trimmed();
    TCompiledPattern c;
    if (p.isEmpty())
        return c;
    if (p == u"*") {
        c.kind = Any;
        return c;
    }
    const qsizetype slash = p.indexOf(QLatin1Char('/'));
    int n = 0;
    if (slash >= 0) {
        if (wholeNumber(p.mid(slash + 1).trimmed(), &n) && n != 0) {
            // N of -1 has every value as a multiple, and keeps % away from INT_MIN / -1.
            c.kind = (n == 1 || n == -1) ? Any : Multiple;
            c.n = n;
        }
        return c;
    }
    if (wholeNumber(p, &n)) {
        c.kind = Exact;
        c.n = n;
    }
    return c;
}

bool TCompiledPattern::matchesSomeIn(int lo, int hi) const
{
    for (int v = lo; v <= hi; ++v)
        if (matches(v))
            return true;
    return false;
}

void TCompiledSchedule::findPossible()
{
    // The year is left out: any year is a moment of some calendar, and the searches that
    // look back are bounded in days.
    possible = days.mask != 0 && second.matchesSomeIn(0, 59) && minute.matchesSomeIn(0, 59)
        && hour.matchesSomeIn(0, 23) && week.matchesSomeIn(1, 53);
    bool someDay = false;
    for (int m = 1; m <= 12 && possible && !someDay; ++m)
        someDay = month.matches(m) && day.matchesSomeIn(1, QDate(2024, m, 1).daysInMonth()); // a leap year
    possible = possible && someDay;
}

TCompiledDays TCompiledDays::compile(QStringView pattern)
{
    TCompiledDays c;
    if (pattern == u"*") {
        c.mask = 0xFE;
        return c;
    }
    for (const QChar ch : pattern)
        if (ch >= QLatin1Char('1') && ch <= QLatin1Char('7'))
            c.mask |= std::uint8_t(1u << (ch.unicode() - u'0'));
    return c;
}

TMomentParts TMomentParts::of(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.weekNumber(), d.day(), t.hour(), t.minute(), t.second(), d.dayOfWeek()};
}

bool PatternMatches(QStringView pattern, int value)
{
    return TCompiledPattern::compile(pattern).matches(value);
}

bool DaysMatch(QStringView pattern, int isoDayOfWeek)
{
    return isoDayOfWeek >= 1 && isoDayOfWeek <= 7 && TCompiledDays::compile(pattern).matches(isoDayOfWeek);
}

namespace {

// A pattern read back as a number: "*" and the empty text give the fallback.
bool patternNumber(const QString &pattern, int fallback, int *value)
{
    const QStringView p = QStringView(pattern).trimmed();
    if (p.isEmpty() || p == u"*") {
        *value = fallback;
        return true;
    }
    return wholeNumber(p, value);
}

} // namespace

TDateTime PatternTime(const QString &hour, const QString &minute, const QString &second)
{
    int h, m, s;
    if (patternNumber(hour, 0, &h) && patternNumber(minute, 0, &m) && patternNumber(second, 0, &s)
        && QTime::isValid(h, m, s, 0))
        return EncodeDateTime(QDate(1899, 12, 30), QTime(h, m, s));
    return DateTimeFromQ(clock().now());
}

TDateTime PatternDate(const QString &year, const QString &month, const QString &day)
{
    const QDateTime now = clock().now();
    const QDate today = now.date();
    int y, m, d;
    if (patternNumber(year, today.year(), &y) && patternNumber(month, today.month(), &m)
        && patternNumber(day, today.day(), &d) && QDate::isValid(y, m, d))
        return EncodeDateTime(QDate(y, m, d));
    return DateTimeFromQ(now);
}

} // namespace zt
