// Loads arbitrary bytes as each organiser file: every loader must take what it can read, give
// defaults for the rest and never crash, hang or run out of memory. What a loader took must
// survive a save and a second load unchanged in number.
#include "FuzzQuiet.h"
#include "organiser/Categories.h"
#include "organiser/Contacts.h"
#include "organiser/Notes.h"
#include "organiser/Stickers.h"
#include "organiser/ToDo.h"
#include "platform/FileSave.h"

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
    static const QTemporaryDir dir;
    return dir;
}

template<class Collection> void loadSaveLoad(const QString &input, const QString &output)
{
    Collection first;
    try {
        first.LoadFromFile(input);
    } catch (const zt::Error &) {
        return; // an unreadable file is reported, not loaded
    }
    QFile::remove(output);
    first.SaveToFile(output);
    Collection second;
    second.LoadFromFile(output);
    if (second.Count() != first.Count())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDir dir(workDir().path());
    const QString input = dir.filePath(QStringLiteral("input.ini"));
    const QString output = dir.filePath(QStringLiteral("output.ini"));
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();

    loadSaveLoad<zt::TMyToDoItems>(input, output);
    loadSaveLoad<zt::TMyStickers>(input, output);
    loadSaveLoad<zt::TMyNotes>(input, output);
    loadSaveLoad<zt::TMyCategory>(input, output);
    loadSaveLoad<zt::TMyContact>(input, output);
    // The birthday reminders read the same contacts; 28 February takes the leap-day rule too.
    const QDateTime noon(QDate(2023, 2, 28), QTime(12, 0));
    zt::TMyContact contacts;
    try {
        contacts.LoadFromFile(input);
        (void)zt::BirthdayText(contacts, noon);
        (void)zt::BuildBirthdayList(contacts, noon);
    } catch (const zt::Error &) {
    }
    return 0;
}
