#include "organiser/OrganiserFile.h"
#include "core/IniFile.h"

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
    const char *const names[] = {"same", "new", "c", "x"};
    WriteCollection(
        ini, file, 4, dates, [](int p) { return p == 3; },
        [&](int p, SectionWriter &w) {
            w.text("Name", QString::fromLatin1(names[p]));
            w.integer("Size", p + 1);
        });
    EXPECT_EQ(ini.readInteger(QStringLiteral("Config"), QStringLiteral("count"), 0), 4);
    for (int p = 0; p < 3; ++p) {
        const QString section = QStringLiteral("Item%1").arg(p);
        EXPECT_EQ(ini.keys(section), QStringList({QStringLiteral("Name"), QStringLiteral("Size")})) << p;
        EXPECT_EQ(ini.readString(section, QStringLiteral("Name")), QString::fromLatin1(names[p]));
    }
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Item3")));
    // Deleted records past the count do not stay readable in the file.
    for (const char *gone : {"Item4", "Item12", "Item01"})
        EXPECT_FALSE(ini.sectionExists(QString::fromLatin1(gone))) << gone;
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("ItemList")));
    EXPECT_TRUE(ini.serialize().startsWith("[Config]\r\ncount=4\r\n[Item0]\r\nName=same\r\nSize=1\r\n"));
}
