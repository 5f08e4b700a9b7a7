/*
 * Converts between calendar moments and a day-count number, and writes and reads such moments as
 * text. The date and time parts of a number both come from decode(), so their rounding agrees.
 * TDateTimeText splits the locale's formats into tokens once, in its constructor, and the same
 * lists then drive writing and reading. If a format has a field width the tokens do not cover,
 * m_fast is false and QLocale does that work. Reading fills an array of fields, checks the date
 * and time built from it, and only then sets the result.
 */
#include "core/DateTimeValue.h"

#include "platform/Clock.h"

#include <cmath>

namespace zt {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// Splits a value into its day count and the time of day in milliseconds. Values that no
// calendar holds (not finite, or beyond any year the program writes) read as day 0.
void decode(TDateTime value, qint64 *day, qint64 *msecs)
{
    // This test has to come before the cast below: converting NaN or a far too large double to an
    // integer is undefined.
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        value = 0;
    // The whole part is cut toward zero and the fraction taken without its sign, so -1.25 is day
    // -1 at 06:00, not day -2 at 18:00.
    const double whole = std::trunc(value);
    *day = qint64(whole);
    *msecs = std::llround(std::fabs(value - whole) * double(kMsecsPerDay));
    // TimeOfValue relies on this, as 86400000 is no valid time of day. The day moves up for
    // negative values too, because hours run forward within each day.
    if (*msecs >= kMsecsPerDay) { // rounding reached the next midnight
        *msecs = 0;
        *day += 1;
    }
}

// The format without its time-zone name, which cannot be read back reliably.
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    // Trimming removes the blank a zone leaves at either end: "HH:mm:ss t" becomes "HH:mm:ss".
    return out.trimmed();
}

// A two-digit year would lose its century in the file: write four digits instead.
QString withFullYear(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('y')) {
            qsizetype n = 1;
            while (i + n < format.size() && format.at(i + n) == QLatin1Char('y'))
                ++n;
            // Only a run of exactly two is widened, "dd.MM.yy" becoming "dd.MM.yyyy"; other
            // lengths are copied. The loop's own ++i accounts for the last letter of the run.
            out += QString(n == 2 ? 4 : n, QLatin1Char('y'));
            i += n - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Counts equal characters from i on; i must lie inside the string. Case matters, since "M" is a
// month and "m" a minute.
int runLength(const QString &s, qsizetype i)
{
    int n = 1;
    while (i + n < s.size() && s.at(i + n) == s.at(i))
        ++n;
    return n;
}

// Reads up to maxDigits digits at *pos. If there are none it returns false and leaves the position
// and the outputs as they were.
bool readNumber(QStringView text, qsizetype *pos, int maxDigits, int *value, int *digits = nullptr)
{
    int n = 0, v = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number; the limit of 128 keeps to ASCII. Callers ask for at most four digits, so v cannot
    // overflow.
    while (n < maxDigits && *pos + n < text.size() && text.at(*pos + n).isDigit()
        && text.at(*pos + n).unicode() < 128) {
        v = v * 10 + (text.at(*pos + n).unicode() - '0');
        ++n;
    }
    if (n == 0)
        return false;
    *pos += n;
    *value = v;
    if (digits)
        *digits = n;
    return true;
}

void appendNumber(QString *out, int value, int width)
{
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        *out += QLatin1Char('0');
    *out += digits;
}

// Indexes into the array that parseTokens fills. The initialisers in parseWith and parseTime list
// their values in this order, so a change here must be made there too: fAmPm starts at -1 for no
// marker (0 is AM, 1 is PM) and fYearDigits at 4.
enum Field { fYear, fMonth, fDay, fHour, fMinute, fSecond, fMsec, fAmPm, fYearDigits, fCount };

// The hour of the day from the parsed fields: a 12-hour clock's hour with its AM or PM, or
// the 24-hour clock's as it stands. False for a 12-hour value out of 1..12.
bool hourOf(const int *f, int *hour)
{
    *hour = f[fHour];
    if (f[fAmPm] < 0)
        return true;
    // Beside a marker, hours such as 0 or 13 are refused. For the rest, 12 % 12 is 0, so 12 AM
    // becomes 0 and 12 PM stays 12, while 3 PM becomes 15.
    if (*hour < 1 || *hour > 12)
        return false;
    *hour = *hour % 12 + (f[fAmPm] == 1 ? 12 : 0);
    return true;
}

} // namespace

TDateTime EncodeDateTime(const QDate &date, const QTime &time)
{
    const double day = double(date.toJulianDay() - kDateTimeEpochJulianDay);
    // An invalid time counts as midnight.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / double(kMsecsPerDay) : 0;
    // On days before the epoch the fraction is moved away from zero, the mirror of decode(): day
    // -1 at 06:00 is stored as -1.25.
    return day >= 0 ? day + fraction : day - fraction;
}

TDateTime DateTimeFromQ(const QDateTime &moment)
{
    return EncodeDateTime(moment.date(), moment.time());
}

qint64 DateOf(TDateTime value)
{
    qint64 day, msecs;
    decode(value, &day, &msecs);
    return day;
}

QDate DateOfValue(TDateTime value)
{
    return QDate::fromJulianDay(DateOf(value) + kDateTimeEpochJulianDay);
}

QTime TimeOfValue(TDateTime value)
{
    qint64 day, msecs;
    decode(value, &day, &msecs);
    // decode() keeps msecs below one full day, so the cast to int fits.
    return QTime::fromMSecsSinceStartOfDay(int(msecs));
}

QDateTime DateTimeToQ(TDateTime value)
{
    return QDateTime(DateOfValue(value), TimeOfValue(value));
}

// Formats and names are fetched from the locale once, so the token path needs no lookups later.
// The current year is fixed here as well: an object kept past New Year goes on placing two-digit
// years by the old one.
TDateTimeText::TDateTimeText(const QLocale &locale)
    : m_locale(locale)
    , m_dateFormat(withFullYear(withoutTimeZone(locale.dateFormat(QLocale::ShortFormat))))
    , m_timeFormat(withoutTimeZone(locale.timeFormat(QLocale::LongFormat)))
    , m_am(locale.amText())
    , m_pm(locale.pmText())
    , m_thisYear(clock().now().date().year())
{
    for (int m = 0; m < 12; ++m) {
        m_monthShort[m] = locale.monthName(m + 1, QLocale::ShortFormat);
        m_monthLong[m] = locale.monthName(m + 1, QLocale::LongFormat);
    }
    // If the date format is refused, the second call is skipped and m_time stays empty. That does
    // no harm, because with m_fast false neither list is used.
    m_fast = tokenize(m_dateFormat, &m_date) && tokenize(m_timeFormat, &m_time);
    // The results are ignored because these two fixed formats contain only widths that tokenize
    // accepts.
    tokenize(QStringLiteral("yyyy-MM-dd"), &m_isoDate);
    tokenize(QStringLiteral("HH:mm:ss"), &m_isoTime);
}

// Splits a Qt format string into tokens. Returns false if a field has a width not handled here,
// such as the day name "dddd", but still runs to the end of the format.
bool TDateTimeText::tokenize(const QString &format, Tokens *tokens)
{
    tokens->clear();
    // An AM/PM marker may stand after the hour, so hasAmPm is final only after the loop; that is
    // why Hour12 tokens are settled at the end.
    bool hasAmPm = false, ok = true;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const int n = runLength(format, i);
        Token t;
        qsizetype used = n;
        switch (c.unicode()) {
        case 'd':
            t.kind = Token::Day;
            ok &= n <= 2;
            break;
        case 'M':
            t.kind = n == 3 ? Token::MonthShortName : n == 4 ? Token::MonthLongName : Token::Month;
            ok &= n <= 4;
            break;
        case 'y':
            t.kind = n == 2 ? Token::Year2 : Token::Year4;
            ok &= n == 2 || n == 4;
            break;
        case 'h':
            t.kind = Token::Hour12;
            ok &= n <= 2;
            break;
        case 'H':
            t.kind = Token::Hour24;
            ok &= n <= 2;
            break;
        case 'm':
            t.kind = Token::Minute;
            ok &= n <= 2;
            break;
        case 's':
            t.kind = Token::Second;
            ok &= n <= 2;
            break;
        case 'z':
            t.kind = Token::Msec;
            // formatTokens writes milliseconds with three digits, so only "zzz" fits.
            ok &= n == 3;
            break;
        case 'A':
        case 'a':
            t.kind = Token::AmPm;
            t.upper = c == QLatin1Char('A');
            hasAmPm = true;
            // The marker may be "AP" or a lone "A". The "p" is consumed with it, or it would
            // become literal text.
            used = (i + 1 < format.size() && format.at(i + 1).toLower() == QLatin1Char('p')) ? 2 : 1;
            break;
        case '\'': {
            // Two quotes in a row stand for one quote character. A quote left open runs to the end
            // of the format.
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            t.text = format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            if (t.text.isEmpty() && end == i + 1)
                t.text = QStringLiteral("'");
            used = (end < 0 ? format.size() : end + 1) - i;
            break;
        }
        default:
            if (c.isSpace()) {
                t.kind = Token::Space;
                t.text = format.mid(i, n);
            } else {
                t.text = QString(c);
                used = 1;
            }
        }
        t.width = n;
        tokens->push_back(t);
        i += used;
    }
    // "h" is a twelve-hour hour only next to an AM/PM marker, as in Qt's formats.
    if (!hasAmPm)
        for (Token &t : *tokens)
            if (t.kind == Token::Hour12)
                t.kind = Token::Hour24;
    return ok;
}

// The date must be valid if the tokens contain a month name: the name is indexed by month() - 1,
// and a null date has month 0.
void TDateTimeText::formatTokens(const Tokens &tokens, QDate date, QTime time, QString *out) const
{
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::Literal:
        case Token::Space:
            *out += t.text;
            break;
        case Token::Day:
            appendNumber(out, date.day(), t.width);
            break;
        case Token::Month:
            appendNumber(out, date.month(), t.width);
            break;
        case Token::MonthShortName:
        case Token::MonthLongName:
            *out += monthNames(t.kind)[date.month() - 1];
            break;
        case Token::Year2:
            appendNumber(out, date.year() % 100, 2);
            break;
        case Token::Year4:
            appendNumber(out, date.year(), 4);
            break;
        case Token::Hour24:
            appendNumber(out, time.hour(), t.width);
            break;
        case Token::Hour12:
            // Maps 0 to 12, 11 to 11, 12 to 12 and 13 to 1.
            appendNumber(out, (time.hour() + 11) % 12 + 1, t.width);
            break;
        case Token::Minute:
            appendNumber(out, time.minute(), t.width);
            break;
        case Token::Second:
            appendNumber(out, time.second(), t.width);
            break;
        case Token::Msec:
            appendNumber(out, time.msec(), 3);
            break;
        case Token::AmPm: {
            const QString &s = time.hour() < 12 ? m_am : m_pm;
            *out += t.upper ? s.toUpper() : s.toLower();
            break;
        }
        }
    }
}

QString TDateTimeText::format(TDateTime value) const
{
    const QDate date = DateOfValue(value);
    const QTime time = TimeOfValue(value);
    // Midnight is tested to the millisecond, so 00:00:00.500 still gets its time written, even
    // when the format shows only seconds.
    const bool midnight = time.msecsSinceStartOfDay() == 0;
    if (!m_fast) {
        // QLocale is given the adjusted formats, so full years and the dropped zone name hold on
        // this path too.
        QString out = m_locale.toString(date, m_dateFormat);
        if (!midnight)
            out += QLatin1Char(' ') + m_locale.toString(time, m_timeFormat);
        return out;
    }
    QString out;
    out.reserve(24);
    formatTokens(m_date, date, time, &out);
    if (!midnight) {
        out += QLatin1Char(' ');
        formatTokens(m_time, date, time, &out);
    }
    return out;
}

// Matches the tokens in order from *pos and moves it past what was read. After a failure *pos and
// f may be half changed, so each attempt needs a fresh array. Text left over is not an error here;
// the callers check for it.
bool TDateTimeText::parseTokens(const Tokens &tokens, QStringView text, qsizetype *pos, int *f) const
{
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::Space:
            // Any amount of white space matches, none included, and its kind does not matter: a
            // no-break space in the format accepts a plain one in the text.
            while (*pos < text.size() && text.at(*pos).isSpace())
                ++*pos;
            break;
        case Token::Literal:
            if (!text.mid(*pos).startsWith(t.text, Qt::CaseInsensitive))
                return false;
            *pos += t.text.size();
            break;
        case Token::Day:
            if (!readNumber(text, pos, 2, &f[fDay]))
                return false;
            break;
        case Token::Month:
            if (!readNumber(text, pos, 2, &f[fMonth]))
                return false;
            break;
        case Token::MonthShortName:
        case Token::MonthLongName: {
            // The longest name that fits, so "June" is not taken for a "Jun" prefix.
            const QStringView rest = text.mid(*pos);
            const QString *names = monthNames(t.kind);
            int found = -1;
            // Empty names are skipped because every text starts with an empty string.
            for (int m = 0; m < 12; ++m)
                if (!names[m].isEmpty() && rest.startsWith(names[m], Qt::CaseInsensitive)
                    && (found < 0 || names[m].size() > names[found].size()))
                    found = m;
            if (found < 0)
                return false;
            *pos += names[found].size();
            f[fMonth] = found + 1;
            break;
        }
        case Token::Year2:
        case Token::Year4:
            // Both year tokens take one to four digits. The count is kept so that parseWith can
            // tell "24" from "0024".
            if (!readNumber(text, pos, 4, &f[fYear], &f[fYearDigits]))
                return false;
            break;
        case Token::Hour24:
        case Token::Hour12:
            if (!readNumber(text, pos, 2, &f[fHour]))
                return false;
            break;
        case Token::Minute:
            if (!readNumber(text, pos, 2, &f[fMinute]))
                return false;
            break;
        case Token::Second:
            if (!readNumber(text, pos, 2, &f[fSecond]))
                return false;
            break;
        case Token::Msec:
            if (!readNumber(text, pos, 3, &f[fMsec]))
                return false;
            break;
        case Token::AmPm: {
            const QStringView rest = text.mid(*pos);
            // The locale's own texts are tried first, then the English ones. AM stands at even
            // positions and PM at odd ones, which found % 2 below relies on.
            const QString pm[] = {m_am, m_pm, QStringLiteral("AM"), QStringLiteral("PM")};
            int found = -1;
            for (int k = 0; k < 4 && found < 0; ++k)
                if (!pm[k].isEmpty() && rest.startsWith(pm[k], Qt::CaseInsensitive)) {
                    found = k;
                    *pos += pm[k].size();
                }
            if (found < 0)
                return false;
            f[fAmPm] = found % 2;
            break;
        }
        }
    }
    return true;
}

// Reads a date, and a time after it if `time` is not null; the whole text must be used up. *value
// is set only on success, so parse() can try one form after another.
bool TDateTimeText::parseWith(
    const Tokens &date, const Tokens *time, QStringView text, TDateTime *value) const
{
    int f[fCount] = {0, 0, 0, 0, 0, 0, 0, -1, 4};
    qsizetype pos = 0;
    if (!parseTokens(date, text, &pos, f))
        return false;
    if (time) {
        const qsizetype before = pos;
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
        // At least one blank must part date and time. Without that test "2024-05-0112:00:00" would
        // pass, the day taking "01" and the hour "12".
        if (pos == before || !parseTokens(*time, text, &pos, f))
            return false;
    }
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    if (pos != text.size())
        return false;
    int year = f[fYear];
    if (f[fYearDigits] <= 2) { // within 50 years of today, as two-digit years always were
        // The window runs from m_thisYear - 50 to m_thisYear + 49. If this year is 2025, "80"
        // first gives 2080, which is not below 2075 and so becomes 1980, while "74" stays 2074.
        year += m_thisYear / 100 * 100;
        if (year < m_thisYear - 50)
            year += 100;
        else if (year >= m_thisYear + 50)
            year -= 100;
    }
    int hour;
    if (!hourOf(f, &hour))
        return false;
    const QDate d(year, f[fMonth], f[fDay]);
    const QTime t(hour, f[fMinute], f[fSecond], f[fMsec]);
    // Catches what reading digits lets through, such as 31 February or hour 24. A day or month
    // that no token set is still 0 and fails here as well.
    if (!d.isValid() || !t.isValid())
        return false;
    *value = EncodeDateTime(d, t);
    return true;
}

bool TDateTimeText::parse(QStringView text, TDateTime *value) const
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    if (m_fast) {
        // The order is not critical: a date alone fails the first attempt for want of a time, and
        // a date with a time fails the second because text is left over.
        if (parseWith(m_date, &m_time, text, value) || parseWith(m_date, nullptr, text, value))
            return true;
    } else {
        const QString s = text.toString();
        QDateTime dt = m_locale.toDateTime(s, m_dateFormat + QLatin1Char(' ') + m_timeFormat);
        // The text may hold a date alone. If toDate fails too, its invalid date makes dt invalid
        // and the fixed forms below get their turn.
        if (!dt.isValid())
            dt = QDateTime(m_locale.toDate(s, m_dateFormat), QTime(0, 0));
        if (dt.isValid()) {
            *value = EncodeDateTime(dt.date(), dt.time());
            return true;
        }
    }
    return parseWith(m_isoDate, &m_isoTime, text, value) || parseWith(m_isoDate, nullptr, text, value);
}

QString TDateTimeText::formatDate(QDate date) const
{
    if (!m_fast)
        return m_locale.toString(date, m_dateFormat);
    QString out;
    formatTokens(m_date, date, QTime(0, 0), &out);
    return out;
}

QString TDateTimeText::formatTime(QTime time) const
{
    if (!m_fast)
        return m_locale.toString(time, m_timeFormat);
    QString out;
    // The tokens of a time format look only at the time, so a null date will do.
    formatTokens(m_time, QDate(), time, &out);
    return out;
}

bool TDateTimeText::parseTime(QStringView text, QTime *time) const
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    // The counterpart of parseWith for a lone time. Each call starts with its own field array, and
    // *time is set only once the whole text has matched and the time is valid.
    const auto with = [&](const Tokens &tokens) {
        int f[fCount] = {0, 0, 0, 0, 0, 0, 0, -1, 4};
        qsizetype pos = 0;
        if (!parseTokens(tokens, text, &pos, f) || pos != text.size())
            return false;
        int hour;
        if (!hourOf(f, &hour))
            return false;
        const QTime t(hour, f[fMinute], f[fSecond], f[fMsec]);
        if (!t.isValid())
            return false;
        *time = t;
        return true;
    };
    if (m_fast) {
        if (with(m_time))
            return true;
    } else {
        const QTime t = m_locale.toTime(text.toString(), m_timeFormat);
        if (t.isValid()) {
            *time = t;
            return true;
        }
    }
    return with(m_isoTime);
}

QDate NextWeekday(const QDate &today, int isoDay)
{
    // Counts to the Monday after this week: 5 days from a Wednesday (8 - 3), 7 from a Monday, 1
    // from a Sunday. Friday asked for on a Wednesday is then 5 + 4 = 9 days ahead.
    const QDate nextMonday = today.addDays(8 - today.dayOfWeek());
    // An isoDay below 1 is taken as Monday and one above 7 as Sunday.
    return nextMonday.addDays(qBound(1, isoDay, 7) - 1);
}

} // namespace zt
