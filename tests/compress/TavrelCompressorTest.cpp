/*
 * Checks the file side of TTavrelCompressor in a temporary folder. Packing leaves just the new
 * content in the target and answers false when it cannot write, while expanding returns empty data
 * for a missing or empty file and throws for a folder, corrupt codes or a result over the limit.
 * The limit is tested both against the file's length and during expansion.
 */
#include "compress/TavrelCompressor.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using zt::ECompressorError;
using zt::TTavrelCompressor;

TEST(TavrelCompressor, FileRoundTrip)
{
    zt::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("a.ztth"));
    dir.write(QStringLiteral("a.ztth"), QByteArray(5000, 'x')); // an older, longer file
    TTavrelCompressor lzw;
    ASSERT_TRUE(lzw.CompressToFile("abc", file));
    // Five twelve-bit codes need seven and a half bytes and seven are kept; any remainder of the
    // 5000 old bytes would show here.
    EXPECT_EQ(dir.read(QStringLiteral("a.ztth")).toHex(), "f81f82f83fe0fe");
    EXPECT_EQ(lzw.ExpandFile(file), QByteArray("abc"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("a.ztth")});
}

TEST(TavrelCompressor, ExpandFileOfMissingEmptyAndUnreadableFiles)
{
    zt::test::TempDir dir;
    TTavrelCompressor lzw;
    EXPECT_EQ(lzw.ExpandFile(dir.file(QStringLiteral("missing"))), QByteArray());
    dir.write(QStringLiteral("empty"), QByteArray());
    EXPECT_EQ(lzw.ExpandFile(dir.file(QStringLiteral("empty"))), QByteArray());
    EXPECT_THROW(lzw.ExpandFile(dir.path()), ECompressorError); // a folder
    dir.write(QStringLiteral("bad"), QByteArray::fromHex("000000"));
    EXPECT_THROW(lzw.ExpandFile(dir.file(QStringLiteral("bad"))), ECompressorError);
}

TEST(TavrelCompressor, ExpandFileRefusesMoreThanTheLimit)
{
    zt::test::TempDir dir;
    TTavrelCompressor lzw;
    lzw.setMaxExpandedSize(100);
    // Handlers are tried in order, so the size error is named before the general one to keep the
    // two results apart.
    const auto refusal = [&](const char *name) -> std::string {
        try {
            lzw.ExpandFile(dir.file(QString::fromLatin1(name)));
            return "none";
        } catch (const zt::EExpandedSizeError &e) {
            return e.what();
        } catch (const ECompressorError &) {
            return "corrupt";
        }
    };
    const std::string tooLarge = "the expanded data is larger than 100 bytes";
    dir.write(QStringLiteral("run"), lzw.compressText(QByteArray(1000, 'a'))); // 40 bytes
    // 40 bytes pass the length check, so this refusal comes from the expansion itself.
    EXPECT_EQ(refusal("run"), tooLarge);
    // A file too long to stay within the limit is refused for its length, before its
    // (here corrupt) contents are looked at; one byte shorter and they are.
    dir.write(QStringLiteral("long"), QByteArray(153, '\0'));
    // At twelve bits a code, 153 bytes hold 102 codes, while 152 hold 101 whole ones.
    EXPECT_EQ(refusal("long"), tooLarge);
    dir.write(QStringLiteral("short"), QByteArray(152, '\0'));
    EXPECT_EQ(refusal("short"), "corrupt");
    lzw.setMaxExpandedSize(1002);
    EXPECT_EQ(refusal("run"), "none");
}

TEST(TavrelCompressor, UnwritableTargetLeavesNoFile)
{
    zt::test::TempDir dir;
    TTavrelCompressor lzw;
    const QString inMissingFolder = dir.file(QStringLiteral("nofolder/a.ztth"));
    EXPECT_FALSE(lzw.CompressToFile("abc", inMissingFolder));
    EXPECT_FALSE(QFileInfo::exists(inMissingFolder));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(lzw.CompressToFile("abc", dir.file(QStringLiteral("sub"))));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("sub"))).isDir());
    // Only files are listed, so the folder sub does not count, but a partly written file would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}
