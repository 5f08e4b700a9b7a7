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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}
