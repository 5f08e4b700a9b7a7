// Reading and writing "events.ini".
#include "core/Encodings.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/SectionIO.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "scheduler/ActionParams.h"
#include "scheduler/MyEvents.h"

#include <QCryptographicHash>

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
    e.LateMinutes = qBound(0, r.integer("LateMinutes", 0), kMaxLateMinutes);
    e.RunPointer = r.boolean("Run", false);
    e.MarkAsDeleted = r.boolean("Deleted", false);
    e.SpeakerBeep = r.boolean("SpkBeep", false);
    e.SpeakerBeepFreq = r.integer("SpkBeepFreq", 1000);
    e.SpeakerBeepDur = r.integer("SpkBeepDur", 100);
    e.WindowsBeep = r.boolean("WinBeep", true);
    e.WindowsBeepType = r.integer("WinBeepType", 0);
    e.WindowsFile = r.boolean("WinFile", false);
    e.WindowsFilePath = r.text("WinFilePath", QString());
    // The message's look is read when it shows; a damaged one is told now, with its place.
    if (e.EventActIndex == kShowMessageAction)
        if (const auto error = MessageLookError(e.Param4, e.Param5))
            r.unreadable(error->key, error->what);
}

void writeEvent(const TMyEvent &e, SectionWriter &w)
{
    w.escaped("Name", e.Name);
    w.boolean("Active", e.Active);
    w.boolean("DeleteAfter", e.DeleteAfter);
    w.boolean("StartType", e.StartType);
    w.boolean("FinishType", e.FinishType);
    w.boolean("Deadline", e.Deadline);
    w.dateTime("DateFinish", e.DateFinish);
    w.integer("EffortAll", e.EffortAll);
    w.integer("EffortWas", e.EffortWas);
    w.dateTime("DateStart", e.DateStart);
    w.dateTime("DateLast", e.DateLastM);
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
    if (e.LateMinutes > 0)
        w.integer("LateMinutes", e.LateMinutes);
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

QByteArray digestOf(const IniFile &ini)
{
    return QCryptographicHash::hash(ini.serialize(), QCryptographicHash::Sha256);
}

} // namespace

void TMyEvents::LoadFromFile(const QString &fileName)
{
    const IniFile ini(fileName);
    if (!ini.ok())
        throw Error(ini.error());
    const TDateTimeText dates;
    LoadErrors errors;
    const int count = qBound(0, SectionReader(ini, kConfig, dates, &errors).integer("count", 0), kMaxEvents);
    const TDateTime now = DateTimeFromQ(clock().now());
    // Built aside and swapped in, so a failure leaves the collection as it was.
    std::vector<std::shared_ptr<TMyEvent>> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // A section the file does not hold is no event: a damaged count must not invent
        // default ones (and write them all back at the next save).
        const SectionReader r(ini, sectionOf(i), dates, &errors, "Name");
        if (!r.exists())
            continue;
        auto e = std::make_shared<TMyEvent>();
        readEvent(*e, r, now);
        items.push_back(std::move(e));
    }
    if (int(items.size()) != count)
        WriteLog(QStringLiteral("%1: the count says %2 events, the file holds %3")
                     .arg(fileName, ini.readString(QString::fromLatin1(kConfig), QString::fromLatin1(kCount)))
                     .arg(items.size()));
    // The file as this collection last wrote it holds the same events in the same order.
    if (digestOf(ini) == m_savedDigest && items.size() == m_savedIds.size())
        Replace(std::move(items), m_savedIds);
    else
        Replace(std::move(items));
    errors.report();
}

void TMyEvents::SaveToFile(const QString &fileName) const
{
    IniFile ini(fileName);
    if (!ini.ok())
        throw Error(ini.error());
    ini.writeBytes(kConfig, kCount, QByteArray::number(Count()));
    ini.eraseNumberedSections("Event", Count());
    const TDateTimeText dates;
    for (int i = 0; i < Count(); ++i) {
        SectionWriter w(ini, sectionOf(i), dates);
        writeEvent(Items(i), w);
        // Without the setting the key is left out, so a file that never had it is written as
        // it was read.
        if (Items(i).LateMinutes <= 0)
            ini.deleteKey(QString::fromLatin1(sectionOf(i)), QStringLiteral("LateMinutes"));
    }
    QString error;
    if (!ini.save(&error))
        throw Error(error);
    m_savedDigest = digestOf(ini);
    m_savedIds = IDs();
}

} // namespace zt
