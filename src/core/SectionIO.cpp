#include "core/SectionIO.h"

#include "core/Encodings.h"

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

} // namespace

bool SectionReader::exists() const
{
    return m_ini.sectionExists(QString::fromUtf8(m_section));
}

QString SectionReader::text(const char *key, const QString &def) const
{
    bool found = false;
    const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
    return found ? QString::fromUtf8(v) : def;
}

QString SectionReader::escaped(const char *key, const QString &def) const
{
    bool found = false;
    const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
    if (!found)
        return def;
    // Every escape code holds a "|"; most texts have none and need no pass.
    return v.contains('|') ? UnescapeIniText(QString::fromUtf8(v)) : QString::fromUtf8(v);
}

int SectionReader::integer(const char *key, int def) const
{
    bool found = false;
    const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
    if (!found)
        return def;
    bool ok = false;
    const qint64 n = v.startsWith('$') ? v.mid(1).toLongLong(&ok, 16) : v.toLongLong(&ok, 10);
    return (ok && n >= INT_MIN && n <= INT_MAX) ? int(n) : def;
}

TDateTime SectionReader::date(const char *key, TDateTime def) const
{
    bool found = false;
    const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
    TDateTime value;
    return found && m_dates.parse(QString::fromUtf8(v), &value) ? value : def;
}

TDateTime SectionReader::time(const char *key, TDateTime def) const
{
    bool found = false;
    const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
    QTime t;
    if (!found || !m_dates.parseTime(QString::fromUtf8(v), &t))
        return def;
    return EncodeDateTime(QDate(1899, 12, 30), t);
}

void SectionWriter::escaped(const char *key, const QString &v)
{
    text(key, needsEscape(v) ? EscapeIniText(v) : v);
}

} // namespace zt
