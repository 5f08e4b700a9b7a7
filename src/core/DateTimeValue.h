#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>
#include <vector>

namespace zt {

// The events file keeps moments as a count of days since 30 December 1899, local time, the
// fraction being the time of day. Keeping them as plain numbers avoids a time-zone lookup for
// every one of the thousands of dates a load or save handles.
using TDateTime = double;

// Julian day of 30 December 1899, day 0 of the count.
inline constexpr qint64 kDateTimeEpochJulianDay = 2415019;

TDateTime EncodeDateTime(const QDate &date, const QTime &time = QTime(0, 0));
TDateTime DateTimeFromQ(const QDateTime &moment);
// The day count of a value: its whole part (the time fraction of days before 1899 counts
// backwards, as in the program's files).
qint64 DateOf(TDateTime value);
QDate DateOfValue(TDateTime value);
// Time of day, rounded to the millisecond.
QTime TimeOfValue(TDateTime value);
QDateTime DateTimeToQ(TDateTime value);
// The day of that name (1 Monday .. 7 Sunday) in the week after the one holding `today`, weeks
// running Monday to Sunday: the quick menus' "Next".
QDate NextWeekday(const QDate &today, int isoDay);

// How the events file writes and reads moments: the user's short date format, a space and the
// long time format (the time left out at midnight). Reading also accepts the fixed forms
// "yyyy-MM-dd hh:mm:ss" and "yyyy-MM-dd", so a file keeps its dates when the locale changes.
//
// Locale formats are adjusted where the plain format would lose data: a two-digit year is
// written with four digits (reading accepts both, two digits within 50 years of today) and the
// time-zone name is left out.
class TDateTimeText {
public:
    explicit TDateTimeText(const QLocale &locale = QLocale());

    QString format(TDateTime value) const;
    // False when the text is none of the accepted forms.
    bool parse(QStringView text, TDateTime *value) const;

    // The date alone (short date format) and the time alone (long time format), for files
    // that keep them in separate values. A date is read by parse(); a time is read in the long
    // time format or as "HH:mm:ss".
    QString formatDate(QDate date) const;
    QString formatTime(QTime time) const;
    bool parseTime(QStringView text, QTime *time) const;

    const QString &dateFormat() const { return m_dateFormat; }
    const QString &timeFormat() const { return m_timeFormat; }

private:
    struct Token {
        enum Kind {
            Literal,
            Space,
            Day,
            Month,
            MonthShortName,
            MonthLongName,
            Year2,
            Year4,
            Hour24,
            Hour12,
            Minute,
            Second,
            Msec,
            AmPm
        };
        Kind kind = Literal;
        int width = 0; // digits written (1 means as many as needed)
        QString text; // literal text
        bool upper = true; // AM/PM case
    };
    using Tokens = std::vector<Token>;

    static bool tokenize(const QString &format, Tokens *tokens);
    void formatTokens(const Tokens &tokens, QDate date, QTime time, QString *out) const;
    bool parseTokens(const Tokens &tokens, QStringView text, qsizetype *pos, int *fields) const;
    bool parseWith(const Tokens &date, const Tokens *time, QStringView text, TDateTime *value) const;

    QLocale m_locale;
    QString m_dateFormat, m_timeFormat;
    Tokens m_date, m_time, m_isoDate, m_isoTime;
    bool m_fast = true; // both formats use only the numeric tokens handled here
    const QString *monthNames(Token::Kind kind) const
    {
        return kind == Token::MonthShortName ? m_monthShort : m_monthLong;
    }

    QString m_am, m_pm;
    QString m_monthShort[12], m_monthLong[12];
    int m_thisYear;
};

} // namespace zt
