/*
 * Turns a date-time pattern into text by walking it once from left to right. Each call of step()
 * reads one code, separator, quoted text or plain character at the current position, appends what
 * it stands for and moves the position on; run() repeats this until the pattern is used up. The
 * last code letter is remembered so that "m" can be read as minute or month, and an hour looks
 * ahead for an am/pm code. Separators, names and whole date or time forms come from the locale.
 */
#include "core/DateTimeFormat.h"

namespace zt {

namespace {

// `digits` is a minimum width: 7 with 2 gives "07", while 2025 with 2 stays "2025".
QString number(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

// The first character of a locale format that is not part of a field, a quote or a blank.
QString separatorOf(const QString &format, const QString &fallback)
{
    // A format of "dd.MM.yyyy" yields "."; one made only of letters, blanks and quotes yields the
    // fallback.
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'') && c != QLatin1Char('"'))
            return QString(c);
    return fallback;
}

// The locale's long time format without its time-zone field: a desktop clock that says
// "UTC" after every time is not what the user's "long time" means.
QString longTimeFormat(const QLocale &locale)
{
    const QString f = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // The blanks before the zone go with it, so "HH:mm:ss t" ends as "HH:mm:ss". A "t" inside
        // quotes is literal text and stays.
        if (!quoted && c == QLatin1Char('t')) {
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

bool isAmPmAt(const QString &p, qsizetype i)
{
    const auto at = [&](QLatin1String s) { return QStringView(p).mid(i).startsWith(s, Qt::CaseInsensitive); };
    return at(QLatin1String("am/pm")) || at(QLatin1String("a/p")) || at(QLatin1String("ampm"));
}

// Fills one pattern in. Kept as a small machine over the pattern text because several codes
// look ahead (am/pm for 12-hour hours) or behind (m after h is the minute).
class Formatter {
public:
    Formatter(const QString &pattern, const QDateTime &moment, const QLocale &locale)
        : m_p(pattern)
        , m_date(moment.date())
        , m_time(moment.time())
        , m_locale(locale)
    {
    }

    QString run()
    {
        while (m_i < m_p.size())
            step();
        return m_out;
    }

private:
    // Length of the run of the letter at m_i, in either case.
    int count() const
    {
        const QChar c = m_p.at(m_i).toLower();
        qsizetype j = m_i;
        while (j < m_p.size() && m_p.at(j).toLower() == c)
            ++j;
        return int(j - m_i);
    }

    // Whether an am/pm, a/p or ampm code stands after position `from` (outside quotes).
    bool amPmLater(qsizetype from) const
    {
        // Null means outside quoted text; otherwise this holds the mark that must close it, so a
        // single quote inside double quotes ends nothing.
        QChar quote;
        for (qsizetype j = from; j < m_p.size(); ++j) {
            const QChar c = m_p.at(j);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c.toLower() == QLatin1Char('a')) {
                if (isAmPmAt(m_p, j))
                    return true;
            }
        }
        return false;
    }

    // Finishes a code by remembering its letter and stepping over its n characters. Separators,
    // quoted text and plain characters do not come through here, so in "h:mm" the hour is still
    // the last code when "mm" is reached.
    void code(QChar letter, int n)
    {
        m_last = letter;
        m_i += n;
    }

    QString shortTime() const { return m_locale.toString(m_time, QLocale::ShortFormat); }
    QString longTime() const { return m_locale.toString(m_time, longTimeFormat(m_locale)); }
    QString dayName(QLocale::FormatType f) const { return m_locale.dayName(m_date.dayOfWeek(), f); }

    void step()
    {
        const QChar c = m_p.at(m_i);
        const QChar lc = c.toLower();
        const int n = lc.isLetter() ? count() : 1;
        switch (lc.unicode()) {
        case 'd':
            // The day codes go from number to name to whole date: five letters give the short
            // date, six or more the long one.
            if (n <= 2)
                m_out += number(m_date.day(), n);
            else if (n == 3)
                m_out += dayName(QLocale::ShortFormat);
            else if (n == 4)
                m_out += dayName(QLocale::LongFormat);
            else
                m_out += m_locale.toString(m_date, n == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
            return code(lc, n);
        case 'm':
            // In "hh:mm mm" the first "mm" is the minute. It is recorded as 'n', so the second one
            // is the month again.
            if (m_last == QLatin1Char('h')) {
                m_out += number(m_time.minute(), std::min(n, 2));
                return code(QLatin1Char('n'), n);
            }
            if (n <= 2)
                m_out += number(m_date.month(), n);
            else
                m_out += m_locale.monthName(
                    m_date.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            return code(lc, n);
        case 'y':
            m_out += n <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
            return code(lc, n);
        case 'e': // Gregorian calendar: the era's year is the year
            m_out += number(m_date.year(), std::min(n, 2));
            return code(lc, n);
        case 'g': // no era names outside era calendars
            // Nothing is written, but the letters are consumed and become the last code, so an "m"
            // after them is a month.
            return code(lc, n);
        case 'h': {
            int h = m_time.hour();
            // Only the rest of the pattern is searched, so a marker in front of the hour leaves it
            // on the 24-hour clock. With one behind it, 0 becomes 12, 12 stays and 15 becomes 3.
            if (amPmLater(m_i + n))
                h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
            m_out += number(h, std::min(n, 2));
            return code(lc, n);
        }
        case 'n':
            m_out += number(m_time.minute(), std::min(n, 2));
            return code(lc, n);
        case 's':
            m_out += number(m_time.second(), std::min(n, 2));
            return code(lc, n);
        case 'z':
            // One or two letters write 7 milliseconds as "7", three or more as "007".
            m_out += number(m_time.msec(), n < 3 ? 1 : 3);
            return code(lc, n);
        case 't':
            m_out += n == 1 ? shortTime() : longTime();
            return code(lc, n);
        case 'c':
            m_out += m_locale.toString(m_date, QLocale::ShortFormat);
            // Milliseconds are not looked at, so half a second past midnight still prints as a
            // date alone.
            if (m_time.hour() != 0 || m_time.minute() != 0 || m_time.second() != 0)
                m_out += QLatin1Char(' ') + longTime();
            return code(lc, n);
        case 'a':
            return amPm();
        case '/':
            m_out += separatorOf(m_locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
            ++m_i;
            return;
        case ':':
            m_out += separatorOf(m_locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
            ++m_i;
            return;
        case '\'':
        case '"': {
            // A quote left open takes the rest of the pattern as text. The marks themselves are
            // dropped.
            const qsizetype end = m_p.indexOf(c, m_i + 1);
            const qsizetype stop = end < 0 ? m_p.size() : end;
            m_out += m_p.mid(m_i + 1, stop - m_i - 1);
            m_i = end < 0 ? m_p.size() : end + 1;
            return;
        }
        default:
            // One character is consumed even when n is larger; the rest of the run comes back
            // through step().
            m_out += c;
            ++m_i;
        }
    }

    // Tells the codes beginning with "a" apart by their full text, since the run length alone
    // cannot. "aaaa" has to be tried before "aaa", which would match its first three letters.
    void amPm()
    {
        const bool pm = m_time.hour() >= 12;
        const auto at = [&](const char *s) {
            return QStringView(m_p).mid(m_i).startsWith(QLatin1String(s), Qt::CaseInsensitive);
        };
        if (at("am/pm")) {
            // The half that applies is copied from the pattern and so keeps its case: "AM/PM" at
            // 15:00 gives "PM", found at offset 3.
            m_out += m_p.mid(pm ? m_i + 3 : m_i, 2);
            return code(QLatin1Char('a'), 5);
        }
        if (at("a/p")) {
            m_out += m_p.at(pm ? m_i + 2 : m_i);
            return code(QLatin1Char('a'), 3);
        }
        if (at("ampm")) {
            m_out += pm ? m_locale.pmText() : m_locale.amText();
            return code(QLatin1Char('a'), 4);
        }
        if (at("aaaa")) {
            m_out += dayName(QLocale::LongFormat);
            return code(QLatin1Char('a'), 4);
        }
        if (at("aaa")) {
            m_out += dayName(QLocale::ShortFormat);
            return code(QLatin1Char('a'), 3);
        }
        m_out += m_p.at(m_i); // a lone "a" is only a letter
        ++m_i;
    }

    // The pattern and the locale are held by reference and must outlive the Formatter.
    // FormatDateTime uses it as a temporary within one expression, so they do.
    const QString &m_p;
    const QDate m_date;
    const QTime m_time;
    const QLocale &m_locale;
    qsizetype m_i = 0;
    QChar m_last; // the last code letter, lower case; minutes count as 'n'
    QString m_out;
};

} // namespace

QString FormatDateTime(const QString &pattern, const QDateTime &moment, const QLocale &locale)
{
    return Formatter(pattern, moment, locale).run();
}

} // namespace zt
