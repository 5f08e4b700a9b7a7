// Loads arbitrary bytes as the events file: the loader must take what it can read, give
// defaults for the rest and never crash, hang or run out of memory. What it took is written
// back, and a second load of that must give the same events, which write the same bytes again.
// Each event's description, schedule inputs and due test read its patterns as the tick would.
#include "FuzzQuiet.h"
#include "core/Options.h"
#include "platform/FileSave.h"
#include "scheduler/EventSchedule.h"
#include "scheduler/MyEvents.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QTemporaryDir &workDir()
{
    static zt::fuzz::QuietErrors quiet;
    static zt::fuzz::NoSync noSync;
    static const QTemporaryDir dir = [] {
        // A count that does not match the sections is logged; the log stays out of the way.
        zt::Options().LOGFILE = false;
        return QTemporaryDir();
    }();
    return dir;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDir dir(workDir().path());
    const QString input = dir.filePath(QStringLiteral("events.ini"));
    const QString first = dir.filePath(QStringLiteral("first.ini"));
    const QString second = dir.filePath(QStringLiteral("second.ini"));
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();

    zt::TMyEvents events;
    try {
        events.LoadFromFile(input);
    } catch (const zt::Error &) {
        return 0; // an unreadable file is reported, not loaded
    }
    const QDateTime noon(QDate(2024, 2, 29), QTime(12, 0));
    for (int i = 0; i < events.Count(); ++i) {
        (void)events.DescribeEvent(i);
        (void)zt::ScheduleInputsOf(events.Items(i));
        (void)zt::IsDue(events.Items(i), noon);
    }

    for (const QString &out : {first, second})
        QFile::remove(out);
    events.SaveToFile(first);
    zt::TMyEvents back;
    back.LoadFromFile(first);
    if (back.Count() != events.Count())
        std::abort();
    back.SaveToFile(second);
    if (readAll(first) != readAll(second))
        std::abort();
    return 0;
}
