#pragma once

#include "core/DateTimeValue.h"
#include "core/IniFile.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zt {

// The values a load could not read, one line each, saying where and what:
// <file>: [<section>] "<record name>" <key>: '<value>' is not a valid integer value
// The name is left out where the record has none. Each value got its reader's default.
class LoadErrors {
public:
    void add(const QString &file, const QByteArray &section, const QString &name, const QByteArray &key,
        const QString &what);
    // The first kMaxLines, then one that counts the rest.
    QStringList lines() const;
    // Hands the lines to ReportErrors: one notice for the whole load.
    void report() const;

    static constexpr int kMaxLines = 50;

private:
    QStringList m_lines;
    QSet<size_t> m_seen; // hashes of the lines told, kept or counted
    QString m_file;
    int m_more = 0;
};

// What an unreadable value is told with: "'zzz' is not a valid integer value".
QString NotAValid(const QString &value, const char *kind);

// The values of one section of a collection file, with the reader's default for a missing or
// unreadable key. Texts are UTF-8; escaped texts go through UnescapeIniText. Given `errors`,
// each unreadable number, date or time is recorded there, with the record named by the
// escaped text of `nameKey` when there is one.
class SectionReader {
public:
    SectionReader(const IniFile &ini, QByteArray section, const TDateTimeText &dates,
        LoadErrors *errors = nullptr, const char *nameKey = nullptr)
        : m_ini(ini)
        , m_section(std::move(section))
        , m_dates(dates)
        , m_errors(errors)
        , m_nameKey(nameKey)
    {
    }

    bool exists() const;
    QString text(const char *key, const QString &def) const;
    QString escaped(const char *key, const QString &def) const;
    // Signed decimal, or hexadecimal after "$", as IniFile::readInteger reads it.
    int integer(const char *key, int def) const;
    bool boolean(const char *key, bool def) const { return integer(key, def ? 1 : 0) != 0; }
    // A date, a date and time, or one of the fixed forms.
    TDateTime date(const char *key, TDateTime def) const;
    // The time of day alone, as a fraction of a day.
    TDateTime time(const char *key, TDateTime def) const;
    // Records a value the caller found unreadable, e.g. a font text ("'zzz' is not a valid
    // integer value").
    void unreadable(const char *key, const QString &what) const;

private:
    void unreadable(const char *key, const QByteArray &value, const char *kind) const;

    const IniFile &m_ini;
    QByteArray m_section;
    const TDateTimeText &m_dates;
    LoadErrors *m_errors;
    const char *m_nameKey;
};

class SectionWriter {
public:
    SectionWriter(IniFile &ini, QByteArray section, const TDateTimeText &dates)
        : m_ini(ini)
        , m_section(std::move(section))
        , m_dates(dates)
    {
    }
    void text(const char *key, const QString &v) { bytes(key, v.toUtf8()); }
    void escaped(const char *key, const QString &v);
    void integer(const char *key, qint64 v) { bytes(key, QByteArray::number(v)); }
    void boolean(const char *key, bool v) { bytes(key, v ? "1" : "0"); }
    // Short date and long time; the time is left out at midnight.
    void dateTime(const char *key, TDateTime v) { text(key, m_dates.format(v)); }
    // The short date alone; the long time alone.
    void date(const char *key, TDateTime v) { text(key, m_dates.formatDate(DateOfValue(v))); }
    void time(const char *key, TDateTime v) { text(key, m_dates.formatTime(TimeOfValue(v))); }

    // Values written through this writer (a key written twice counts twice).
    int written() const { return m_written; }

private:
    void bytes(const char *key, const QByteArray &value)
    {
        m_ini.writeBytes(m_section, key, value);
        ++m_written;
    }

    IniFile &m_ini;
    QByteArray m_section;
    const TDateTimeText &m_dates;
    int m_written = 0;
};

} // namespace zt
