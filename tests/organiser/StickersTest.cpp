/*
 * Checks how the sticker collection is written to an ini file and read back, without opening
 * windows. Most tests either fill a collection and save it or write raw file bytes, then load and
 * compare the records. Two kinds of index meet here: the section number in the file, which keeps
 * gaps for deleted stickers, and the position after loading, which has none. Bad input is meant to
 * end in defaults or limited values, and only a failed save raises an error. The last two tests
 * cover the collection without window functions and the opacity formula.
 */
#include "organiser/Stickers.h"
#include "core/Color.h"
#include "core/IniFile.h"
#include "platform/Error.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// The keys in the order in which a section must list them. The comparison below is exact, so a
// new, renamed or moved key has to be changed here as well.
const char *const kStickerKeys[]
    = {"StickerDeleted", "StickerActive", "StickerText", "StickerFont", "StickerBkgColor", "StickerBrdColor",
        "StickerBoxWidth", "StickerBoxHeight", "StickerBoxTop", "StickerBoxLeft", "StickerBorder",
        "StickerAlpha", "StickerTop", "StickerMove", "StickerBrdWidth", "StickerAlpValue"};

// Each test gets its own temporary folder and an empty collection. The file does not exist until a
// test writes or saves it.
class StickerFile : public ::testing::Test {
protected:
    QString path() const { return m_dir.file(QStringLiteral("stickers.ini")); }
    void write(const QByteArray &bytes) const { m_dir.write(QStringLiteral("stickers.ini"), bytes); }
    IniFile ini() const { return IniFile(path()); }
    // Opens the file anew on each call, so it gives what is on disk and not what the collection
    // holds. The fallback marks an absent key.
    QString value(const char *section, const char *key) const
    {
        return ini().readString(
            QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // Returns the new record by reference so that a test can go on to set its other fields.
    TMySticker &add(const QString &text)
    {
        TMySticker &s = stickers.Add();
        s.Text = text;
        return s;
    }

    test::TempDir m_dir;
    TMyStickers stickers;
    test::ErrorCapture m_errors; // the damage is told; here only the defaults matter
};

} // namespace

TEST_F(StickerFile, EveryFieldReadsBackAndTheKeysComeInOrder)
{
    // Holds the characters that must not appear raw in the file, and a line break, which would
    // otherwise split the value over two lines.
    TMySticker &a = add(QStringLiteral("a<b>c;d#e@f\r\nsecond line"));
    a.Active = true;
    a.Font = QStringLiteral("Tahoma|12|clRed|bi");
    a.BkgColor = clWindow;
    a.BrdColor = RGBColor(10, 20, 30);
    a.DialogWidth = 210;
    a.DialogHeight = 95;
    a.DialogTop = -7;
    a.DialogLeft = 333;
    a.Border = true;
    a.Alpha = false;
    a.Top = true;
    a.Move = false;
    a.BrdWidth = 3;
    a.AlpValue = 150;
    TMySticker &b = add(QString());
    // The switches are the opposite of those in the first record. A field that was never saved, or
    // always read as one value, would therefore differ in one of the two.
    b.Active = false;
    b.Font = QStringLiteral("Arial|8|clBlack|");
    b.BkgColor = clWhite;
    b.BrdColor = clSystemBase | 20;
    b.Border = false;
    b.Alpha = true;
    b.Top = false;
    b.Move = true;
    b.BrdWidth = 0;
    b.AlpValue = 0;
    stickers.SaveToFile(path());

    // The raw bytes are read too, because the ini reader alone would not show whether the value
    // sits on one line ending in a carriage return and line feed.
    const QByteArray file = m_dir.read(QStringLiteral("stickers.ini"));
    const QString text = value("Sticker0", "StickerText");
    EXPECT_TRUE(text.contains(QStringLiteral("|TX958||TX959|"))) << text.toStdString();
    for (const char *raw : {"<", ">", ";", "#", "@"})
        EXPECT_FALSE(text.contains(QLatin1String(raw))) << raw;
    EXPECT_TRUE(file.contains("StickerText=" + text.toUtf8() + "\r\n"));
    // Colours are stored as signed decimal numbers. A system colour has the top byte set, so index
    // 5 is -16777216 + 5 = -16777211, and index 20 below is -16777196.
    EXPECT_EQ(value("Sticker0", "StickerBkgColor"), QStringLiteral("-16777211"));
    EXPECT_EQ(value("Sticker1", "StickerBrdColor"), QStringLiteral("-16777196"));
    EXPECT_EQ(value("Config", "count"), QStringLiteral("2"));
    QStringList expectedKeys;
    for (const char *key : kStickerKeys)
        expectedKeys << QString::fromLatin1(key);
    EXPECT_EQ(ini().keys(QStringLiteral("Sticker0")), expectedKeys);

    // A separate collection, so nothing that was set above can pass for a loaded value.
    TMyStickers loaded;
    loaded.LoadFromFile(path());
    ASSERT_EQ(loaded.Count(), 2);
    for (int p = 0; p < 2; ++p) {
        const TMySticker &in = stickers.Items(p), &out = loaded.Items(p);
        SCOPED_TRACE(p);
        EXPECT_FALSE(out.Deleted);
        EXPECT_EQ(out.Active, in.Active);
        EXPECT_EQ(out.Text, in.Text);
        EXPECT_EQ(out.Font, in.Font);
        EXPECT_EQ(out.BkgColor, in.BkgColor);
        EXPECT_EQ(out.BrdColor, in.BrdColor);
        EXPECT_EQ(out.DialogWidth, in.DialogWidth);
        EXPECT_EQ(out.DialogHeight, in.DialogHeight);
        EXPECT_EQ(out.DialogTop, in.DialogTop);
        EXPECT_EQ(out.DialogLeft, in.DialogLeft);
        EXPECT_EQ(out.Border, in.Border);
        EXPECT_EQ(out.Alpha, in.Alpha);
        EXPECT_EQ(out.Top, in.Top);
        EXPECT_EQ(out.Move, in.Move);
        EXPECT_EQ(out.BrdWidth, in.BrdWidth);
        EXPECT_EQ(out.AlpValue, in.AlpValue);
    }
}

TEST_F(StickerFile, ALongTextStaysOneValue)
{
    QString text;
    // Builds 73,890 characters over 5,000 lines, each with brackets and a line break to encode.
    // The value must not be split or shortened on the way.
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("line %1 <x>\r\n").arg(i);
    add(text);
    stickers.SaveToFile(path());
    TMyStickers loaded;
    loaded.LoadFromFile(path());
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Items(0).Text, text);
}

TEST_F(StickerFile, MissingAndDeletedSectionsAreSkipped)
{
    // With a count of 4, sections 0 to 3 are looked at: 1 is absent and 3 is marked deleted, so
    // both are skipped, and 4 lies beyond the count. The remaining two move together, so Sticker2
    // ends up at position 1.
    write("[Config]\r\ncount=4\r\n"
          "[Sticker0]\r\nStickerDeleted=0\r\nStickerText=first\r\n"
          "[Sticker2]\r\nStickerDeleted=0\r\nStickerText=third\r\n"
          "[Sticker3]\r\nStickerDeleted=1\r\nStickerText=deleted\r\n"
          "[Sticker4]\r\nStickerDeleted=0\r\nStickerText=beyond count\r\n");
    stickers.LoadFromFile(path());
    ASSERT_EQ(stickers.Count(), 2);
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("first"));
    EXPECT_EQ(stickers.Items(1).Text, QStringLiteral("third"));
}

TEST_F(StickerFile, MissingOrUnreadableValuesTakeTheFileDefaults)
{
    // The first section has only the deleted mark, enough for it to count as present. The second
    // has values that do not parse: 12a is not taken as 12, and 99999999999 does not fit an int.
    // Both must give the same defaults.
    write(
        "[Config]\r\ncount=2\r\n"
        "[Sticker0]\r\nStickerDeleted=0\r\n"
        "[Sticker1]\r\nStickerDeleted=0\r\nStickerActive=x\r\nStickerBkgColor=red\r\nStickerBoxWidth=12a\r\n"
        "StickerBoxTop=99999999999\r\nStickerBorder=\r\nStickerAlpValue=--3\r\n");
    stickers.LoadFromFile(path());
    ASSERT_EQ(stickers.Count(), 2);
    for (int p = 0; p < 2; ++p) {
        const TMySticker &s = stickers.Items(p);
        SCOPED_TRACE(p);
        EXPECT_FALSE(s.Deleted);
        EXPECT_FALSE(s.Active);
        EXPECT_EQ(s.Text, QStringLiteral("text"));
        EXPECT_EQ(s.Font, QStringLiteral("MS Sans Serif|8|clWindowText|"));
        EXPECT_EQ(s.BkgColor, clWindow);
        EXPECT_EQ(s.BrdColor, clSystemBase | 20);
        EXPECT_EQ(s.DialogWidth, 50);
        EXPECT_EQ(s.DialogHeight, 50);
        EXPECT_EQ(s.DialogTop, 0);
        EXPECT_EQ(s.DialogLeft, 0);
        EXPECT_TRUE(s.Border);
        EXPECT_TRUE(s.Alpha);
        EXPECT_TRUE(s.Top);
        EXPECT_FALSE(s.Move);
        EXPECT_EQ(s.BrdWidth, 1);
        EXPECT_EQ(s.AlpValue, 10);
    }
}

// No file makes a sticker larger than a large screen or its border wider than the editor offers.
TEST_F(StickerFile, HostileSizesAreBoundedWhenRead)
{
    // Numbers that parse but are out of range go to the nearest limit, not to the default: a width
    // of 0 becomes kMinStickerSide and not 50. In the last row 300 and 256 are within the limits
    // and stay as they are.
    const struct {
        const char *width, *height, *border;
        int w, h, b;
    } cases[] = {
        {"2147483647", "2147483647", "2147483647", kMaxStickerSide, kMaxStickerSide, kMaxStickerBorder},
        {"20000", "-2147483648", "-5", kMaxStickerSide, kMinStickerSide, 0},
        {"0", "300", "256", kMinStickerSide, 300, 256},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        write(QByteArray("[Config]\r\ncount=1\r\n[Sticker0]\r\nStickerDeleted=0\r\nStickerBoxWidth=")
            + c.width + "\r\nStickerBoxHeight=" + c.height + "\r\nStickerBrdWidth=" + c.border + "\r\n");
        // The same collection is used for each case. Loading replaces its records, so the count
        // stays 1.
        stickers.LoadFromFile(path());
        ASSERT_EQ(stickers.Count(), 1);
        EXPECT_EQ(stickers.Items(0).DialogWidth, c.w);
        EXPECT_EQ(stickers.Items(0).DialogHeight, c.h);
        EXPECT_EQ(stickers.Items(0).BrdWidth, c.b);
    }
}

TEST_F(StickerFile, DeletedRecordsKeepTheirPlaceButLoseTheirSection)
{
    // An old section in the deleted record's place must go too.
    write("[Config]\r\ncount=1\r\n[Sticker0]\r\nStickerDeleted=0\r\nStickerText=old\r\n");
    add(QStringLiteral("one")).Deleted = true;
    add(QStringLiteral("two"));
    add(QStringLiteral("three"));
    stickers.SaveToFile(path());

    // The count covers the deleted record too, because loading uses it as the upper end of the
    // section numbers. With a count of 2, Sticker2 would never be read.
    EXPECT_EQ(value("Config", "count"), QStringLiteral("3"));
    EXPECT_FALSE(ini().sectionExists(QStringLiteral("Sticker0")));
    EXPECT_TRUE(ini().sectionExists(QStringLiteral("Sticker1")));
    EXPECT_TRUE(ini().sectionExists(QStringLiteral("Sticker2")));
    // Saving does not compact the list in memory, so positions held elsewhere stay right.
    EXPECT_EQ(stickers.Count(), 3);

    TMyStickers loaded;
    loaded.LoadFromFile(path());
    // The deleted record is gone for good after loading, and the other two move up by one.
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Items(0).Text, QStringLiteral("two"));
    EXPECT_EQ(loaded.Items(1).Text, QStringLiteral("three"));
}

TEST_F(StickerFile, SavingNoStickersRemovesTheirSections)
{
    const QByteArray sections = "[Sticker0]\r\nStickerDeleted=0\r\nStickerText=kept\r\n"
                                "[Sticker1]\r\nStickerDeleted=0\r\nStickerText=kept too\r\n";
    write("[Config]\r\ncount=2\r\n" + sections + "[Other]\r\nkey=1\r\n");
    // The collection is empty, so saving has to clear the two old sections by itself; a count of 0
    // alone would leave their text in the file. Sections that do not belong to stickers must
    // survive.
    stickers.SaveToFile(path());
    EXPECT_EQ(value("Config", "count"), QStringLiteral("0"));
    const QByteArray file = m_dir.read(QStringLiteral("stickers.ini"));
    EXPECT_FALSE(file.contains("[Sticker")); // deleted stickers do not stay readable
    EXPECT_TRUE(file.contains("[Other]\r\nkey=1"));
}

TEST_F(StickerFile, LoadReplacesTheRecordsAndAMissingFileGivesNone)
{
    add(QStringLiteral("before"));
    // Remembered to show that a loaded record gets a new ID even when it takes the same position.
    // Code that holds the old ID then finds nothing instead of a different sticker.
    const int oldId = stickers.IDOf(0);
    write("[Config]\r\ncount=1\r\n[Sticker0]\r\nStickerDeleted=0\r\nStickerText=after\r\n");
    stickers.LoadFromFile(path());
    ASSERT_EQ(stickers.Count(), 1);
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("after"));
    EXPECT_EQ(stickers.IndexOfID(oldId), -1);

    // A missing file counts as no stickers. It raises no error, and the record loaded before must
    // not remain.
    stickers.LoadFromFile(m_dir.file(QStringLiteral("missing.ini")));
    EXPECT_EQ(stickers.Count(), 0);
}

TEST_F(StickerFile, DamagedFilesLoadWithoutFailing)
{
    // The fixed seed repeats the same bytes on every run, so a failing round can be reproduced.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 20; ++round) {
        // Between 1 and 3,999 bytes, since the upper bound is not included.
        QByteArray bytes(int(random.bounded(1, 4000)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        // Some rounds make the noise look like the file's own sections.
        if (round % 2)
            bytes.prepend("[Config]\r\ncount=3\r\n[Sticker0]\r\nStickerDeleted=0\r\nStickerBoxWidth=");
        write(bytes);
        TMyStickers loaded;
        ASSERT_NO_THROW(loaded.LoadFromFile(path())) << round;
        // Odd rounds declare a count of 3, so no more records than that may come out, whatever the
        // noise adds.
        EXPECT_LE(loaded.Count(), 3);
    }
    // A count that is not a number reads as 0, so the valid section after it is not loaded.
    write("[Config]\r\ncount=many\r\n[Sticker0]\r\nStickerDeleted=0\r\n");
    stickers.LoadFromFile(path());
    EXPECT_EQ(stickers.Count(), 0);
}

TEST_F(StickerFile, AnUnwritableFileNamesItsPath)
{
    // The file stands where the path needs a folder, so writing below it must fail.
    m_dir.write(QStringLiteral("plain"), "a file, not a folder");
    const QString target = m_dir.file(QStringLiteral("plain/stickers.ini"));
    add(QStringLiteral("kept"));
    try {
        stickers.SaveToFile(target);
        FAIL() << "no error";
    } catch (const Error &e) {
        // The message names the full path. The window tests expect the same text in the report
        // shown to the user.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to %1").arg(target));
    }
    // A failed save leaves the records as they were, so it can be tried again.
    ASSERT_EQ(stickers.Count(), 1);
    EXPECT_EQ(stickers.Items(0).Text, QStringLiteral("kept"));
}

TEST(StickerCollection, WindowOperationsDoNothingWithoutTheWindowLibrary)
{
    // A precondition: a window test that left its functions installed would make the calls below
    // open real windows.
    ASSERT_EQ(InstalledStickerWindows(), nullptr);
    TMyStickers stickers;
    TMySticker &s = stickers.Add();
    s.Active = true;
    s.DialogWidth = 123;
    stickers.ShowAllStickers();
    stickers.ApplySticker(0);
    // Would copy a window's size into the record if there were one; the 123 has to stay.
    stickers.StoreStickerGeometry(0);
    EXPECT_EQ(s.DialogWidth, 123);
    OpenStickerEditor(stickers, true); // no editor yet: nothing happens
}

TEST(StickerOpacity, PercentTurnsIntoTheLowByteOfTheScaledValue)
{
    // The expected values fit 255 minus percent * 255 / 100 with the fraction dropped: 10 gives
    // 255 - 25 = 230. Above 100 the result is negative and only its low byte counts: 150 gives 255
    // - 382 = -127, which is 129.
    const struct {
        int percent, opacity;
    } cases[] = {{10, 230}, {0, 255}, {100, 0}, {150, 129}, {50, 128}, {1, 253}};
    for (const auto &c : cases)
        EXPECT_EQ(StickerOpacity(c.percent), c.opacity) << c.percent;
}
