// Reading and writing "events.ini".
#include "core/Encodings.h"
#include "core/Error.h"
#include "core/IniFile.h"
#include "platform/Clock.h"
#include "scheduler/MyEvents.h"

namespace zt {

namespace {

const QByteArray kConfig = QByteArrayLiteral("Config");
const QByteArray kCount = QByteArrayLiteral("count");
const QByteArray kParamKeys[8]
    = {"Param1", "Param2", "Param3", "Param4", "Param5", "Param6", "Param7", "Param8"};

// A count far beyond any real collection is a damaged file; it must not fill the memory
// with default events.
constexpr int kMaxEvents = 100000;

QByteArray sectionOf(int position)
{
    return QByteArrayLiteral("Event") + QByteArray::number(position);
}

// The values of one event section, with the defaults of missing or unreadable keys.
class SectionReader {
public:
    SectionReader(const IniFile &ini, QByteArray section, const TDateTimeText &dates)
        : m_ini(ini)
        , m_section(std::move(section))
        , m_dates(dates)
    {
    }

    QString text(const char *key, const QString &def) const
    {
        bool found = false;
        const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
        return found ? QString::fromUtf8(v) : def;
    }
    QString escaped(const char *key, const QString &def) const
    {
        bool found = false;
        const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
        if (!found)
            return def;
        // Every escape code holds a "|"; most texts have none and need no pass.
        return v.contains('|') ? UnescapeIniText(QString::fromUtf8(v)) : QString::fromUtf8(v);
    }
    // Signed decimal, or hexadecimal after "$", as IniFile::readInteger reads it.
    int integer(const char *key, int def) const
    {
        bool found = false;
        const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
        if (!found)
            return def;
        bool ok = false;
        const qint64 n = v.startsWith('$') ? v.mid(1).toLongLong(&ok, 16) : v.toLongLong(&ok, 10);
        return (ok && n >= INT_MIN && n <= INT_MAX) ? int(n) : def;
    }
    bool boolean(const char *key, bool def) const { return integer(key, def ? 1 : 0) != 0; }
    TDateTime date(const char *key, TDateTime def) const
    {
        bool found = false;
        const QByteArray v = m_ini.readBytes(m_section, key, {}, &found);
        TDateTime value;
        return found && m_dates.parse(QString::fromUtf8(v), &value) ? value : def;
    }

private:
    const IniFile &m_ini;
    QByteArray m_section;
    const TDateTimeText &m_dates;
};

void readEvent(TMyEvent &e, const SectionReader &r, TDateTime now)
{
    const QString any = QStringLiteral("*");
    e.Name = r.escaped("Name", QStringLiteral("unknown"));
    e.Active = r.boolean("Active", false);
    e.DeleteAfter = r.boolean("DeleteAfter", true);
    e.StartType = r.boolean("StartType", false);
    e.FinishType = r.boolean("FinishType", false);
    e.Deadline = r.boolean("Deadline", false);
    e.DateFinish = r.date("DateFinish", now);
    e.EffortAll = r.integer("EffortAll", 0);
    e.EffortWas = r.integer("EffortWas", 0);
    e.DateStart = r.date("DateStart", 0);
    e.DateLastM = r.date("DateLast", 0);
    e.Year = r.text("Year", any);
    e.Month = r.text("Month", any);
    e.Day = r.text("Day", any);
    e.Hour = r.text("Hour", any);
    e.Minute = r.text("Minute", any);
    e.Second = r.text("Second", any);
    e.Week = r.text("Week", any);
    e.Days = r.text("Days", any);
    e.EventActIndex = r.integer("AIndex", 0);
    e.EventSchIndex = r.integer("SIndex", 0);
    for (int i = 0; i < 8; ++i)
        e.Param(i + 1) = r.escaped(kParamKeys[i].constData(), QString());
    e.ItemHint = r.escaped("ItemHint", QString());
    e.RunPointer = r.boolean("Run", false);
    e.MarkAsDeleted = r.boolean("Deleted", false);
    e.SpeakerBeep = r.boolean("SpkBeep", false);
    e.SpeakerBeepFreq = r.integer("SpkBeepFreq", 1000);
    e.SpeakerBeepDur = r.integer("SpkBeepDur", 100);
    e.WindowsBeep = r.boolean("WinBeep", true);
    e.WindowsBeepType = r.integer("WinBeepType", 0);
    e.WindowsFile = r.boolean("WinFile", false);
    e.WindowsFilePath = r.text("WinFilePath", QString());
}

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

class SectionWriter {
public:
    SectionWriter(IniFile &ini, QByteArray section, const TDateTimeText &dates)
        : m_ini(ini)
        , m_section(std::move(section))
        , m_dates(dates)
    {
    }
    void text(const char *key, const QString &v) { m_ini.writeBytes(m_section, key, v.toUtf8()); }
    void escaped(const char *key, const QString &v) { text(key, needsEscape(v) ? EscapeIniText(v) : v); }
    void integer(const char *key, qint64 v) { m_ini.writeBytes(m_section, key, QByteArray::number(v)); }
    void boolean(const char *key, bool v) { m_ini.writeBytes(m_section, key, v ? "1" : "0"); }
    void date(const char *key, TDateTime v) { text(key, m_dates.format(v)); }

private:
    IniFile &m_ini;
    QByteArray m_section;
    const TDateTimeText &m_dates;
};

void writeEvent(const TMyEvent &e, SectionWriter &w)
{
    w.escaped("Name", e.Name);
    w.boolean("Active", e.Active);
    w.boolean("DeleteAfter", e.DeleteAfter);
    w.boolean("StartType", e.StartType);
    w.boolean("FinishType", e.FinishType);
    w.boolean("Deadline", e.Deadline);
    w.date("DateFinish", e.DateFinish);
    w.integer("EffortAll", e.EffortAll);
    w.integer("EffortWas", e.EffortWas);
    w.date("DateStart", e.DateStart);
    w.date("DateLast", e.DateLastM);
    w.text("Year", e.Year);
    w.text("Month", e.Month);
    w.text("Day", e.Day);
    w.text("Hour", e.Hour);
    w.text("Minute", e.Minute);
    w.text("Second", e.Second);
    w.text("Week", e.Week);
    w.text("Days", e.Days);
    w.integer("AIndex", e.EventActIndex);
    w.integer("SIndex", e.EventSchIndex);
    for (int i = 0; i < 8; ++i)
        w.escaped(kParamKeys[i].constData(), e.Param(i + 1));
    w.escaped("ItemHint", e.ItemHint);
    w.boolean("Run", e.RunPointer);
    w.boolean("Deleted", e.MarkAsDeleted);
    w.boolean("SpkBeep", e.SpeakerBeep);
    w.integer("SpkBeepFreq", e.SpeakerBeepFreq);
    w.integer("SpkBeepDur", e.SpeakerBeepDur);
    w.boolean("WinBeep", e.WindowsBeep);
    w.integer("WinBeepType", e.WindowsBeepType);
    w.boolean("WinFile", e.WindowsFile);
    w.text("WinFilePath", e.WindowsFilePath);
}

} // namespace

void TMyEvents::LoadFromFile(const QString &fileName)
{
    const IniFile ini(fileName);
    if (!ini.ok())
        throw Error(ini.error());
    const int count = qBound(0, SectionReader(ini, kConfig, TDateTimeText()).integer("count", 0), kMaxEvents);
    const TDateTimeText dates;
    const TDateTime now = DateTimeFromQ(clock().now());
    // Built aside and swapped in, so a failure leaves the collection as it was.
    std::vector<std::shared_ptr<TMyEvent>> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto e = make();
        readEvent(*e, SectionReader(ini, sectionOf(i), dates), now);
        items.push_back(std::move(e));
    }
    m_items.swap(items);
}

void TMyEvents::SaveToFile(const QString &fileName) const
{
    IniFile ini(fileName);
    if (!ini.ok())
        throw Error(ini.error());
    ini.writeBytes(kConfig, kCount, QByteArray::number(Count()));
    const TDateTimeText dates;
    for (int i = 0; i < Count(); ++i) {
        SectionWriter w(ini, sectionOf(i), dates);
        writeEvent(*m_items[size_t(i)], w);
    }
    QString error;
    if (!ini.save(&error))
        throw Error(error);
}

} // namespace zt
