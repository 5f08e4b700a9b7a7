/*
 * Checks an INI reader and writer that keeps a file's own bytes, line order and comments while
 * single values change. Most tests parse bytes in memory, read or change keys, and compare the
 * serialized result with the exact text expected. The later ones go to disk and cover failing
 * writes, folders that cannot be made, and paths that hold something other than a regular file.
 * Lookups ignore case in section and key names, and where a name occurs twice the first one
 * counts.
 */
#include "core/IniFile.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

using zt::IniFile;

namespace {

// No path is given, so reading and serializing can be checked on bytes alone.
IniFile parsed(const QByteArray &bytes)
{
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

// A device that accepts a few bytes and then fails, as a full disk does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        // QIODevice::write() refuses a device that is not open, so without this writeData() would
        // not be reached.
        open(WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // A chunk that would pass the limit is refused whole: with a limit of 5, three bytes are
        // taken and a further three fail, since 3 + 3 is more than 5.
        if (m_written + len > m_limit) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_written += len;
        return len;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

} // namespace

TEST(IniFile, ReadsValuesAsWindowsProfileFunctionsDo)
{
    // Blanks around a bare value are dropped, so "count = 3 " gives "3". A matching pair of quotes
    // is taken off and protects the blanks inside it, while the lone quote in Half stays part of
    // the value.
    const IniFile ini = parsed("; comment\r\n[Config]\r\ncount = 3 \r\nName=\"  quoted  \"\r\n"
                               "Single='x'\r\nHalf=\"open\r\nBad=12abc\r\nEmpty=\r\n");
    struct Case {
        const char *key;
        const char *value;
    };
    // Empty gives "" and not "def": the default is for a key that is absent, not for one without a
    // value.
    const Case cases[] = {{"count", "3"}, {"COUNT", "3"}, {"name", "  quoted  "}, {"Single", "x"},
        {"Half", "\"open"}, {"Bad", "12abc"}, {"Empty", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(QStringLiteral("config"), QString::fromLatin1(c.key), QStringLiteral("def")),
            QString::fromLatin1(c.value))
            << c.key;
    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("missing"), QStringLiteral("def")),
        QStringLiteral("def"));
    EXPECT_EQ(ini.readString(QStringLiteral("Nope"), QStringLiteral("count"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Config"), QStringLiteral("count"), 7), 3);
    // "12abc" is not read as 12. Text that is not a number as a whole gives the default, and so
    // does an empty value.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Config"), QStringLiteral("Bad"), 7), 7);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Config"), QStringLiteral("Empty"), 7), 7);
    EXPECT_TRUE(ini.readBool(QStringLiteral("Config"), QStringLiteral("count"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Config"), QStringLiteral("Bad"), false));
}

TEST(IniFile, FirstOfTwinKeysCountsWhateverTheReadingOrder)
{
    // Read in file order, the line after "a" is the second "b": the first one still counts.
    IniFile ini = parsed("[S]\nb=1\na=2\nb=3\nc=4\n");
    const char *order[] = {"a", "b", "c", "b"};
    const char *values[] = {"2", "1", "4", "1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ini.readBytes("S", order[i], "def"), QByteArray(values[i])) << order[i];
    // Once the twin is gone, the key found where reading left off is the only one.
    ini.deleteKey(QStringLiteral("S"), QStringLiteral("b"));
    // The deletion took b=1, the first twin, so b=3 now answers for the key.
    EXPECT_EQ(ini.readBytes("S", "a", "def"), QByteArray("2"));
    EXPECT_EQ(ini.readBytes("S", "b", "def"), QByteArray("3"));
}

TEST(IniFile, WriteChangesOneLineInPlaceAndKeepsTheRest)
{
    const QByteArray before = "; top comment\r\n[A]\r\nx=1\r\n; inside\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    IniFile ini = parsed(before);
    // The section and key are found without regard to case, and the line keeps the file's
    // spelling: writing 20 to a/Y turns y=2 into y=20.
    ini.writeString(QStringLiteral("a"), QStringLiteral("Y"), QStringLiteral("20"));
    // A new key goes after the section's last entry, ahead of the blank line before [B].
    ini.writeString(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("n"));
    // An unknown section is added at the end, with the same CRLF line ends as the rest.
    ini.writeString(QStringLiteral("C"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(ini.serialize(),
        QByteArray("; top comment\r\n[A]\r\nx=1\r\n; inside\r\ny=20\r\nnew=n\r\n"
                   "\r\n[B]\r\nz=3\r\n[C]\r\nk=v\r\n"));
}

TEST(IniFile, EraseSectionAndDeleteKey)
{
    IniFile ini = parsed("[A]\nx=1\n[B]\ny=2\n[a]\nx=9\n");
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    // Only the first matching section goes, with its header and its keys.
    ini.eraseSection(QStringLiteral("a"));
    // The duplicate section further down becomes the one that is read.
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("9"));
    ini.deleteKey(QStringLiteral("B"), QStringLiteral("Y"));
    EXPECT_FALSE(ini.keyExists(QStringLiteral("B"), QStringLiteral("y")));
    // Deleting the last key of a section leaves its header, so [B] is still there.
    EXPECT_EQ(ini.serialize(), QByteArray("[B]\n[a]\nx=9\n"));
}

TEST(IniFile, KeepsBytesAndMatchesNonAsciiNamesWithoutCase)
{
    // A value in another 8-bit code page survives a write of another key untouched.
    const QByteArray legacy = "[S]\nk=\xD1\xE0\xEC\nw=1\n";
    IniFile ini = parsed(legacy);
    ini.writeString(QStringLiteral("S"), QStringLiteral("w"), QStringLiteral("2"));
    EXPECT_EQ(ini.serialize(), QByteArray("[S]\nk=\xD1\xE0\xEC\nw=2\n"));
    // The value comes back as raw bytes. D1 E0 EC is not valid UTF-8, so a detour through UTF-8
    // text would lose it.
    EXPECT_EQ(ini.readBytes("s", "K", {}), QByteArray("\xD1\xE0\xEC"));

    IniFile utf = parsed(QStringLiteral("[Секция]\nКлюч=значение\n").toUtf8());
    EXPECT_EQ(utf.readString(QStringLiteral("СЕКЦИЯ"), QStringLiteral("ключ")), QStringLiteral("значение"));
}

TEST(IniFile, SaveIsAtomicAndFailuresKeepTheOldFile)
{
    zt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("sub/config.ini"));
    IniFile ini(path);
    // Nothing was written to this path before, yet ok() holds: an absent file counts as empty and
    // not as an error.
    EXPECT_TRUE(ini.ok());
    ini.writeInteger(QStringLiteral("CONFIGURATION"), QStringLiteral("LocationX"), -4);
    QString err;
    ASSERT_TRUE(ini.save(&err)) << err.toStdString();
    // A second object reads the path again, so the value comes from the disk and not from the
    // memory of ini.
    EXPECT_EQ(IniFile(path).readInteger(QStringLiteral("configuration"), QStringLiteral("locationx"), 0), -4);

    // Five bytes do not even hold the section header, so the write has to fail, and the device's
    // own error text must reach the caller.
    FailingDevice full(5);
    EXPECT_FALSE(ini.writeTo(full, &err));
    EXPECT_EQ(err, QStringLiteral("No space left on device"));

    // A path whose folder cannot exist: the error is reported, nothing is written.
    dir.write(QStringLiteral("plain"), "x");
    IniFile blocked(dir.file(QStringLiteral("plain/config.ini")));
    blocked.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_FALSE(blocked.save(&err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("plain")), QByteArray("x"));
}

// A FIFO (which would hold the start until someone writes to it), /dev/zero (which never ends)
// or a file over the limit in place of a data file is told at once and loads as empty; a
// save does not put a file in the FIFO's place.
TEST(IniFile, LoadsOnlyARegularFileWithinTheLimit)
{
    zt::test::TempDir dir;
    const QString fifo = dir.file(QStringLiteral("events.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.file(QStringLiteral("notes.ini"));
    // The expected message names a character device, so the check has to look at the link's target
    // and not at the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = dir.file(QStringLiteral("todolist.ini"));
    QFile sparse(large);
    // Resizing sets the length without writing the contents, which makes a file one byte over the
    // limit cheap to create.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(IniFile::kMaxFileBytes + 1));
    sparse.close();

    const struct {
        QString path;
        const char *why;
    } cases[] = {{fifo, "not a regular file but a FIFO"}, {zero, "not a regular file but a character device"},
        {large, "larger than the limit of 32 MB"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        EXPECT_TRUE(zt::test::ReturnsPromptly([&] {
            const IniFile ini(c.path);
            // The lambda gives back only true or false, so the actual error is printed to explain
            // a mismatch.
            std::fprintf(stderr, "%s\n", qPrintable(ini.error()));
            return ini.error() == c.path + QStringLiteral(": ") + QLatin1String(c.why)
                && ini.sections().isEmpty();
        }));
    }
    // Values can still be set after the failed load; it is save() that refuses.
    EXPECT_TRUE(zt::test::ReturnsPromptly([&] {
        IniFile events(fifo);
        events.writeString(QStringLiteral("Config"), QStringLiteral("count"), QStringLiteral("0"));
        QString error;
        return !events.save(&error) && error == fifo + QStringLiteral(": not a regular file but a FIFO");
    }));
    struct stat st { };
    // lstat() looks at the path itself without following a link. A save that renamed a new file
    // into place would show a regular file here.
    EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}
