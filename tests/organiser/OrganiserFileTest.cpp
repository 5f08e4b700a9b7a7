/*
 * Checks the layer that organiser collections share for their INI files, in both directions. The
 * first test runs WriteCollection over sections that already hold other content and looks at what
 * remains. The second loads files with unreadable values through the real collections and compares
 * the captured error texts, including their order.
 */
#include "organiser/OrganiserFile.h"
#include "core/IniFile.h"
#include "organiser/Contacts.h"
#include "organiser/Notes.h"
#include "organiser/Stickers.h"
#include "organiser/ToDo.h"
#include "support/Fakes.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zt;

// A save leaves each record's section holding exactly the keys the record writes, whatever
// the section held before.
TEST(OrganiserFile, SavedSectionsHoldExactlyTheRecordsKeys)
{
    IniFile ini;
    ini.parse("[Config]\r\ncount=9\r\n"
              "[Item0]\r\nName=same\r\nSize=1\r\n" // unchanged: kept line for line
              "[Item1]\r\nStale=1\r\nName=old\r\nSize=2\r\n" // a key the record does not write
              "[Item2]\r\nName=a\r\nName=b\r\nSize=3\r\n" // twins
              "[Item3]\r\nName=gone\r\n" // deleted record
              "[Item4]\r\nName=beyond the count\r\n"
              "[item12]\r\nName=far beyond\r\n[Item01]\r\nName=not a position\r\n"
              "[ItemList]\r\nName=another kind\r\n");
    const CollectionFile file {"Config", "Item"};
    const TDateTimeText dates;
    // Indexed by position. "x" is never written, because the predicate below reports position 3 as
    // deleted.
    const char *const names[] = {"same", "new", "c", "x"};
    // The count passed is the number of positions, deleted ones included, which is why the file
    // says 4 while three sections are written.
    WriteCollection(
        ini, file, 4, dates, [](int p) { return p == 3; },
        [&](int p, SectionWriter &w) {
            w.text("Name", QString::fromLatin1(names[p]));
            w.integer("Size", p + 1);
        });
    EXPECT_EQ(ini.readInteger(QStringLiteral("Config"), QStringLiteral("count"), 0), 4);
    for (int p = 0; p < 3; ++p) {
        const QString section = QStringLiteral("Item%1").arg(p);
        // The order counts too. Item1 must lose Stale, and Item2 must end up with one Name instead
        // of its twins.
        EXPECT_EQ(ini.keys(section), QStringList({QStringLiteral("Name"), QStringLiteral("Size")})) << p;
        EXPECT_EQ(ini.readString(section, QStringLiteral("Name")), QString::fromLatin1(names[p]));
    }
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Item3")));
    // Deleted records past the count do not stay readable in the file.
    for (const char *gone : {"Item4", "Item12", "Item01"})
        EXPECT_FALSE(ini.sectionExists(QString::fromLatin1(gone))) << gone;
    // Starts with "Item" but has no number after it, so it is not a record section and must
    // survive the clean-up.
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("ItemList")));
    EXPECT_TRUE(ini.serialize().startsWith("[Config]\r\ncount=4\r\n[Item0]\r\nName=same\r\nSize=1\r\n"));
}

TEST(OrganiserFile, UnreadableValuesAreToldWithFileSectionNameAndKey)
{
    // told lists the messages in the order the loader gives them, which need not be the order in
    // the file: StickerFont is told before StickerBoxWidth, though it stands after it.
    struct Case {
        const char *content;
        std::function<void(const QString &)> load;
        QStringList told; // each after "<path>: "
    };
    // The loaded records are dropped with the temporary collection; only the errors matter here.
    const auto stickers = [](const QString &path) { TMyStickers().LoadFromFile(path); };
    const auto notes = [](const QString &path) { TMyNotes().LoadFromFile(path); };
    const Case cases[] = {
        {"[Config]\r\ncount=1\r\n[Sticker0]\r\nStickerDeleted=0\r\nStickerBoxWidth=wide\r\nStickerFont=Arial|"
         "8|zzz|\r\n",
            stickers,
            {QStringLiteral("[Sticker0] StickerFont: 'zzz' is not a valid integer value"),
                QStringLiteral("[Sticker0] StickerBoxWidth: 'wide' is not a valid integer value")}},
        {"[Config]\r\ncount=1\r\n[ToDoItem0]\r\nDeleted=0\r\nDate=someday\r\nTime=25:99\r\n",
            [](const QString &path) { TMyToDoItems().LoadFromFile(path); },
            {QStringLiteral("[ToDoItem0] Date: 'someday' is not a valid date"),
                QStringLiteral("[ToDoItem0] Time: '25:99' is not a valid time")}},
        {"[Config]\r\ncount=x\r\n", notes,
            {QStringLiteral("[Config] count: 'x' is not a valid integer value")}},
        // An unreadable deleted flag drops the record: the user must hear of it.
        {"[Config]\r\ncount=1\r\n[Note0]\r\nName=Shopping\r\nDeleted=no\r\n", notes,
            {QStringLiteral("[Note0] \"Shopping\" Deleted: 'no' is not a valid integer value")}},
        {"[ContactConfig]\r\ncount=1\r\n[Contact0]\r\nDeleted=0\r\nLastName=Smith\r\nBirthdayDate=31/31/"
         "31\r\n",
            [](const QString &path) { TMyContact().LoadFromFile(path); },
            {QStringLiteral("[Contact0] \"Smith\" BirthdayDate: '31/31/31' is not a valid date")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        test::TempDir dir;
        dir.write(QStringLiteral("data.ini"), c.content);
        // Has to exist before the load, which is when the errors are told. A new one for each case
        // keeps the messages apart.
        test::ErrorCapture errors;
        c.load(dir.file(QStringLiteral("data.ini")));
        QStringList told;
        // The ": " is passed as part of the file name, so each expected line starts with the full
        // path.
        for (const QString &line : c.told)
            told << dir.file(QStringLiteral("data.ini: ")) + line;
        EXPECT_EQ(errors.texts, told);
    }
}
