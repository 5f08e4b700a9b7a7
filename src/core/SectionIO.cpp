#include "core/SectionIO.h"

#include "core/Encodings.h"
#include "core/ErrorReport.h"

#include <climits>

namespace zt {

namespace {

// Most texts hold none of the characters the escaping replaces and need no pass.
bool needsEscape(const QString &text)
{
    for (const QChar c : text)
        switch (c.unicode()) {
        case '<':
        case '>':
        case ';':
        case '#':
        case '@':
        case '\r':
        case '\n':
            return true;
        default:
            break;
        }
    return false;
}

// A junk line may be long; the message needs only its start.
constexpr int kShownValueLength = 40;

} // namespace

void LoadErrors::add(const QString &file, const QByteArray &section, const QString &name,
    const QByteArray &key, const QString &what)
{
    QString line = file + QStringLiteral(": [") + QString::fromUtf8(section) + QLatin1Char(']');
    if (!name.isEmpty())
        line += QStringLiteral(" \"") + ShortenText(OneLineText(name), kShownValueLength) + QLatin1Char('"');
    line += QLatin1Char(' ') + QString::fromUtf8(key) + QStringLiteral(": ") + what;
    // A key read twice (the deleted flag, say) is told once.
    const size_t hash = qHash(line);
    if (m_seen.contains(hash))
        return;
    m_seen.insert(hash);
    // A file of junk must not flood the log: past the first lines only the count grows.
    if (m_lines.size() < kMaxLines) {
        m_lines << line;
    } else {
        m_file = file;
        ++m_more;
    }
}

QStringList LoadErrors::lines() const
{
    if (m_more == 0)
        return m_lines;
    return m_lines
        + QStringList {QStringLiteral("%1: %2 more values cannot be read").arg(m_file).arg(m_more)};
}

void LoadErrors::report() const
{
    ReportErrors(lines());
}

QString NotAValid(const QString &value, const char *kind)
{
    return QStringLiteral("'%1' is not a valid %2")
        .arg(ShortenText(value, kShownValueLength), QLatin1String(kind));
}

void SectionReader::unreadable(const char *key, const QString &what) const
{
    if (!m_errors)
        return;
    const QString name = m_nameKey ? escaped(m_nameKey, QString()) : QString();
    m_errors->add(m_ini.path(), m_section, name, key, what);
}

void SectionReader::unreadable(const char *key, const QByteArray &value, const char *kind) const
{
    if (m_errors)
        unreadable(key, NotAValid(QString::fromUtf8(value), kind));
}

bool SectionReader::exists() const
{
    return m_ini.sectionExists(QString::fromUtf8(m_section));
}

// The values are read in place, without a copy of each: a large collection reads hundreds of
// thousands of them.
QString SectionReader::text(const char *key, const QString &def) const
{
    QByteArrayView v;
    return m_ini.findValue(m_section, key, &v) ? QString::fromUtf8(v) : def;
}

QString SectionReader::escaped(const char *key, const QString &def) const
{
    QByteArrayView v;
    if (!m_ini.findValue(m_section, key, &v))
        return def;
    // Every escape code holds a "|"; most texts have none and need no pass.
    return v.contains('|') ? UnescapeIniText(QString::fromUtf8(v)) : QString::fromUtf8(v);
}

int SectionReader::integer(const char *key, int def) const
{
    QByteArrayView v;
    if (!m_ini.findValue(m_section, key, &v))
        return def;
    bool ok = false;
    const qint64 n = v.startsWith('$') ? v.sliced(1).toLongLong(&ok, 16) : v.toLongLong(&ok, 10);
    if (ok && n >= INT_MIN && n <= INT_MAX)
        return int(n);
    unreadable(key, v.toByteArray(), "integer value");
    return def;
}

TDateTime SectionReader::date(const char *key, TDateTime def) const
{
    QByteArrayView v;
    if (!m_ini.findValue(m_section, key, &v))
        return def;
    TDateTime value;
    if (m_dates.parse(QString::fromUtf8(v), &value))
        return value;
    unreadable(key, v.toByteArray(), "date");
    return def;
}

TDateTime SectionReader::time(const char *key, TDateTime def) const
{
    QByteArrayView v;
    if (!m_ini.findValue(m_section, key, &v))
        return def;
    QTime t;
    if (!m_dates.parseTime(QString::fromUtf8(v), &t)) {
        unreadable(key, v.toByteArray(), "time");
        return def;
    }
    return EncodeDateTime(QDate(1899, 12, 30), t);
}

void SectionWriter::escaped(const char *key, const QString &v)
{
    text(key, needsEscape(v) ? EscapeIniText(v) : v);
}

} // namespace zt
