/*
 * Tests how the settings record behind Options() travels to and from config.ini, the desktop
 * keyring and the autostart entry. Most tests create a TestData folder, put a prepared file in it,
 * call ReadSettings or WriteSettings, and then look at the record, at the raw file, or at both.
 * The record is shared global state, so a test that checks reading first clears or changes the
 * fields it set, or the old value would pass for a read one. Fakes stand in for the keyring, the
 * autostart entry and a full disk, and they are installed and removed around the code that needs
 * them.
 */
#include "core/Options.h"
#include "core/IniFile.h"
#include "platform/Autostart.h"
#include "platform/FileSave.h"
#include "platform/SecretStore.h"
#include "support/Fakes.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Reads one key straight from the file, past the record, so a test sees what was really stored.
// The fallback text tells an absent key from one that is present but empty.
QString configValue(const test::TestData &data, const char *key)
{
    return IniFile(data.dir().file(QStringLiteral("config.ini")))
        .readString(QStringLiteral("CONFIGURATION"), QString::fromLatin1(key), QStringLiteral("<missing>"));
}

// A keyring in memory. Only available() follows the up flag; lookup and store work regardless, so
// a caller that skips the availability check changes secrets or lookups and is noticed.
class FakeKeyring final : public SecretStore {
public:
    bool available() override { return up; }
    std::optional<QString> lookup(const QString &name) override
    {
        ++lookups;
        // An unknown name gives an empty string inside a filled optional, so this fake never
        // reports the lookup itself as having failed.
        return secrets.value(name);
    }
    bool store(const QString &name, const QString &secret) override
    {
        secrets[name] = secret;
        return true;
    }
    bool up = true;
    int lookups = 0;
    QHash<QString, QString> secrets;
};

// Holds the autostart command in a string. Only write() raises the counter, so a removal empties
// the value but does not count as a write.
class FakeAutostart final : public Autostart {
public:
    QString read() const override { return value; }
    bool write(const QString &command) override
    {
        value = command;
        ++writes;
        return true;
    }
    bool remove() override
    {
        value.clear();
        removed = true;
        return true;
    }
    QString value;
    int writes = 0;
    bool removed = false;
};

} // namespace

TEST(Options, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    test::TestData data;
    // 99 differs from the default 4, so it shows whether reading a missing file touches the
    // record.
    Options().LocationX = 99;
    ReadSettings();
    const TOptions &o = Options();
    EXPECT_EQ(o.LocationX, 99) << "a missing file keeps what the record holds";

    // The second data folder starts from defaults again: LocationX goes from 99 to 4 although
    // ReadSettings still finds no file to take it from.
    test::TestData fresh;
    ReadSettings();
    EXPECT_EQ(Options().Theme, QStringLiteral("default"));
    EXPECT_EQ(Options().LocationX, 4);
    EXPECT_EQ(Options().MailTimeOut, 5);
    EXPECT_EQ(Options().LastPersCat, -1);
    EXPECT_EQ(Options().FolderThemes, fresh.dir().path() + QStringLiteral("/themes"));
    EXPECT_EQ(Options().FormatString, QString::fromLatin1(kDefaultFormatString));
    // Reading alone must not create the file; only the write below does.
    EXPECT_FALSE(QFile::exists(fresh.dir().file(QStringLiteral("config.ini"))));

    WriteSettings();
    const QStringList keys
        = IniFile(fresh.dir().file(QStringLiteral("config.ini"))).keys(QStringLiteral("configuration"));
    // List comparison respects order, so the file must hold exactly the SettingsKeys entries in
    // that sequence. The lower-case section name also shows that sections are found whatever their
    // case.
    EXPECT_EQ(keys, SettingsKeys());
    EXPECT_EQ(keys.first(), QStringLiteral("Theme"));
    EXPECT_EQ(keys.last(), QStringLiteral("ShowSun"));
}

TEST(Options, EveryKeyRoundTripsAndOtherLinesStay)
{
    test::TestData data;
    // The file starts with a comment, a foreign section and an unknown key. A save has to leave
    // these bytes and their CRLF line ends as they are and add its missing keys after them.
    data.dir().write(QStringLiteral("config.ini"),
        "; mine\r\n[Other]\r\nx=1\r\n[CONFIGURATION]\r\nUnknown=keep\r\nTheme=blue\r\n");
    ReadSettings();
    TOptions &o = Options();
    EXPECT_EQ(o.Theme, QStringLiteral("blue"));
    o.LocationX = -120;
    o.OnTop = false;
    o.LANGUAGE = QStringLiteral("deutsch.lng");
    o.MailLogin = QStringLiteral("me@example.org");
    o.MailReply = QStringLiteral("ünïcødé ✓");
    o.DblClickAction = 3;
    o.ShowSun = true;
    // This has to be a copy. The variable o refers to the live record, which setDefaults and
    // ReadSettings are about to overwrite.
    const TOptions written = o;
    WriteSettings();
    // Without this reset the comparison would also pass if ReadSettings read nothing at all.
    o.setDefaults();
    ReadSettings();
    // Walking SettingsKeys covers a newly added setting without a change here.
    for (const QString &key : SettingsKeys())
        EXPECT_EQ(SettingValue(Options(), key), SettingValue(written, key)) << key.toStdString();
    const QByteArray file = data.dir().read(QStringLiteral("config.ini"));
    EXPECT_TRUE(
        file.startsWith("; mine\r\n[Other]\r\nx=1\r\n[CONFIGURATION]\r\nUnknown=keep\r\nTheme=blue\r\n"));
    EXPECT_FALSE(file.contains("me@example.org")) << "mail values are stored enciphered";
}

TEST(Options, LastTickIsKeptInUtcAndAnUnreadableOneIsNone)
{
    test::TestData data;
    data.dir().write(QStringLiteral("config.ini"), "[CONFIGURATION]\r\nTheme=blue\r\n");
    ReadSettings();
    EXPECT_FALSE(Options().LastTick.isValid());
    // With an invalid LastTick the save writes no key at all, rather than an empty one.
    SaveLastTick(); // nothing to keep yet
    EXPECT_EQ(configValue(data, "LastTick"), QStringLiteral("<missing>"));
    const QDateTime moment = QDateTime(QDate(2026, 3, 29), QTime(0, 59, 59), Qt::UTC);
    // The record holds local time and the file UTC, so the text expected below is the same in
    // whichever time zone the test runs.
    Options().LastTick = moment.toLocalTime();
    SaveLastTick();
    EXPECT_EQ(configValue(data, "LastTick"), QStringLiteral("2026-03-29T00:59:59Z"));
    EXPECT_EQ(configValue(data, "Theme"), QStringLiteral("blue"));
    // An empty tick in the record must not erase the stored one. The full save leaves the line
    // alone, and the next read brings the moment back.
    Options().LastTick = QDateTime();
    WriteSettings(); // the settings window's save keeps what the file has
    ReadSettings();
    EXPECT_EQ(Options().LastTick, moment);
    // A word, a time without the UTC mark and a thirteenth month are all refused. The record still
    // holds a valid moment when the first is read, so a bad value has to clear the earlier one,
    // not merely be skipped.
    for (const char *bad : {"yesterday", "2026-03-29T00:59:59", "2026-13-29T00:59:59Z"}) {
        data.dir().write(
            QStringLiteral("config.ini"), QByteArray("[CONFIGURATION]\r\nLastTick=") + bad + "\r\n");
        ReadSettings();
        EXPECT_FALSE(Options().LastTick.isValid()) << bad;
    }
}

// A full disk as a save meets it: every write fails.
class FullDisk final : public FileOps {
public:
    // Installs itself for as long as it lives, so a block scope sets how long the disk is full.
    // The destructor puts back null, not the previous object, so two of these must not overlap.
    FullDisk() { setFileOps(this); }
    ~FullDisk() override { setFileOps(nullptr); }
    // The comma expression sets errno first and then yields -1, which is how the system call
    // reports a failure.
    ssize_t write(int, const void *, size_t) override { return errno = ENOSPC, -1; }
};

// The save runs again and again, so a lasting failure must not produce a notice each time. Three
// failed saves give one notice, a successful save re-arms it, and the next failure brings the
// count to two.
TEST(Options, ALastTickThatCannotBeKeptIsToldOnceUntilItIsKeptAgain)
{
    test::TestData data;
    test::FakeNotifier notices;
    data.dir().write(QStringLiteral("config.ini"), "[CONFIGURATION]\r\nTheme=blue\r\n");
    ReadSettings();
    Options().SysHint = true;
    Options().LastTick = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toLocalTime();
    {
        FullDisk full;
        for (int minute = 0; minute < 3; ++minute)
            SaveLastTick();
    }
    // Fatal on purpose: the lines below index the first notice and must not run on an empty list.
    ASSERT_EQ(notices.texts.size(), 1);
    EXPECT_EQ(notices.titles[0], QStringLiteral("Zentick - Error write file :"));
    EXPECT_TRUE(notices.texts[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << notices.texts[0].toStdString();
    EXPECT_EQ(configValue(data, "Theme"), QStringLiteral("blue")); // the old file is whole
    EXPECT_EQ(configValue(data, "LastTick"), QStringLiteral("<missing>"));

    SaveLastTick(); // room again
    EXPECT_EQ(configValue(data, "LastTick"), QStringLiteral("2026-03-29T01:00:00Z"));
    {
        FullDisk full; // a later shortage is told again
        SaveLastTick();
    }
    EXPECT_EQ(notices.texts.size(), 2);
}

// A damaged value falls back by type: 259 is cut to one byte, 259 - 256 = 3; text that is no
// number and an empty number give the defaults 4 and 37; and 2 counts as true because it is not
// zero.
TEST(Options, OutOfRangeValues)
{
    test::ErrorCapture errors; // the damage is told; here only the defaults matter
    test::TestData data;
    data.dir().write(QStringLiteral("config.ini"),
        "[configuration]\nDblClickAction=259\nLocationX=abc\nOnTop=2\nTimePort=\n");
    ReadSettings();
    EXPECT_EQ(Options().DblClickAction, 3); // kept in one byte
    EXPECT_EQ(Options().LocationX, 4);
    EXPECT_TRUE(Options().OnTop);
    EXPECT_EQ(Options().TimePort, 37);
}

TEST(Options, MailValuesRoundTrip)
{
    // The samples cover the empty text, long texts inside and outside ASCII, and characters that
    // could clash with the storage: a tab, the equals sign, the angle brackets that also enclose
    // the stored form, and a leading null character that would end a C string.
    const QString texts[] = {QString(), QStringLiteral("a"), QStringLiteral("smtp.example.org"),
        QString(255, QChar(0x44F)), QString(255, QLatin1Char('z')), QStringLiteral("pa ss\tw=rd<>"),
        QString(QChar(0)) + QStringLiteral("x")};
    for (const QString &t : texts) {
        const QString stored = EncipherValue(t);
        EXPECT_TRUE(stored.startsWith(QLatin1Char('<')) && stored.endsWith(QLatin1Char('>')));
        EXPECT_EQ(DecipherValue(stored), t) << t.toStdString();
    }
    EXPECT_EQ(EncipherValue(QString()), QStringLiteral("<>"));
    // Both the bare bracket pair and a value without brackets decode to nothing. QString treats
    // null and empty as equal, so callers cannot rely on which of the two comes back.
    EXPECT_EQ(DecipherValue(QStringLiteral("<>")), QString());
    EXPECT_EQ(DecipherValue(QString()), QString());
    // Decoding stops at the first character outside the alphabet.
    EXPECT_EQ(DecipherValue(EncipherValue(QStringLiteral("abc")).insert(5, QLatin1Char('!'))),
        DecipherValue(EncipherValue(QStringLiteral("abc")).left(5) + QLatin1Char('>')));
}

// A value in the older form is recognised on reading, and the next save replaces it, so a file
// converts itself without a separate step.
TEST(Options, OlderMailFormIsReadAndRewrittenEnciphered)
{
    test::TestData data;
    // The older form mirrors printable ASCII: "localhost" is stored as "2100>27,+*".
    QString older = QStringLiteral("mail.host");
    // Each character is reflected within the printable range: 0x20 + 0x7E is 158, so m, which is
    // 109, becomes 49, the digit 1. Applying the same step twice gives the original back.
    for (QChar &c : older)
        c = QChar(0x20 + 0x7E - c.unicode());
    data.dir().write(QStringLiteral("config.ini"), "[CONFIGURATION]\nMailServerOut=" + older.toUtf8() + "\n");
    ReadSettings();
    EXPECT_EQ(Options().MailServerOut, QStringLiteral("mail.host"));
    WriteSettings();
    // Comparing against a fresh call works only while enciphering gives the same output for the
    // same text.
    EXPECT_EQ(configValue(data, "MailServerOut"), EncipherValue(QStringLiteral("mail.host")));
}

TEST(Options, MailPasswordLivesInTheKeyringWhenOneRuns)
{
    test::TestData data;
    FakeKeyring keyring;
    SetSecretStore(&keyring);
    Options().MailPassword = QStringLiteral("s3cret");
    WriteSettings();
    // With a keyring available the file keeps only an enciphered empty value, and the password
    // itself goes to the store.
    EXPECT_EQ(configValue(data, "MailPassword"), QStringLiteral("<>"));
    EXPECT_EQ(keyring.secrets.value(QStringLiteral("MailPassword")), QStringLiteral("s3cret"));
    // Clearing the record first proves that the next read fetched the password from the keyring.
    Options().MailPassword.clear();
    ReadSettings();
    EXPECT_EQ(Options().MailPassword, QStringLiteral("s3cret"));

    // Without a keyring the password stays enciphered in the file, and the log says so once;
    // a file others could read is made the owner's alone.
    const QString config = Options().SettingsFile;
    // Opens the file to group and others, so the save has to narrow the permissions itself.
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    keyring.up = false;
    WriteSettings();
    // The second save meets the same missing keyring; the log count below must stay at one.
    WriteSettings();
    EXPECT_EQ(DecipherValue(configValue(data, "MailPassword")), QStringLiteral("s3cret"));
    EXPECT_EQ(data.log().count("No desktop keyring"), 1);
    // Qt can report the current user's rights beside the owner's, so the user bits are masked out.
    // Any group or other bit that remained would still make the comparison fail.
    EXPECT_EQ(QFile::permissions(config) & ~(QFile::ReadUser | QFile::WriteUser),
        QFile::ReadOwner | QFile::WriteOwner);
    // The store is registered by pointer and lives on this stack frame, so it has to be
    // unregistered before the test returns.
    SetSecretStore(nullptr);
}

// The start leaves the keyring until the password is needed; a save before then keeps the kept
// password.
TEST(Options, KeyringLookupLeftForLaterComesOnceOrBeforeAWrite)
{
    test::TestData data;
    FakeKeyring keyring;
    keyring.secrets[QStringLiteral("MailPassword")] = QStringLiteral("kept");
    SetSecretStore(&keyring);
    data.dir().write(QStringLiteral("config.ini"), "[CONFIGURATION]\nMailPassword=<>\n");

    ReadSettings(QString::fromLatin1(kSettingsSection), KeyringLookup::Later);
    EXPECT_EQ(keyring.lookups, 0);
    EXPECT_TRUE(Options().MailPassword.isEmpty());
    // The first call settles the pending lookup and the second finds nothing pending, hence one
    // lookup in total.
    CompleteSettingsFromKeyring();
    CompleteSettingsFromKeyring();
    EXPECT_EQ(keyring.lookups, 1);
    EXPECT_EQ(Options().MailPassword, QStringLiteral("kept"));

    // Written before the lookup, the password stays in the keyring, not asked; one set
    // meanwhile goes there.
    Options().MailPassword.clear();
    ReadSettings(QString::fromLatin1(kSettingsSection), KeyringLookup::Later);
    // The record's password is empty here only because it was not fetched yet. Treating it as a
    // real empty password would wipe the kept one, so the save must touch neither the keyring
    // entry nor the file's empty value.
    keyring.up = false;
    WriteSettings();
    EXPECT_EQ(keyring.secrets.value(QStringLiteral("MailPassword")), QStringLiteral("kept"));
    EXPECT_EQ(configValue(data, "MailPassword"), QStringLiteral("<>"));
    keyring.up = true;
    CompleteSettingsFromKeyring();
    EXPECT_EQ(Options().MailPassword, QStringLiteral("kept"));

    Options().MailPassword.clear();
    ReadSettings(QString::fromLatin1(kSettingsSection), KeyringLookup::Later);
    // A password typed before the lookup wins: the save stores it, and completing the settings
    // later must not bring the earlier one back.
    Options().MailPassword = QStringLiteral("new");
    WriteSettings();
    EXPECT_EQ(keyring.secrets.value(QStringLiteral("MailPassword")), QStringLiteral("new"));
    CompleteSettingsFromKeyring();
    EXPECT_EQ(Options().MailPassword, QStringLiteral("new"));
    SetSecretStore(nullptr);
}

TEST(Options, ReadAndWriteErrorsAreReported)
{
    test::TestData data;
    test::FakeNotifier shown;
    // A folder under the file's name makes both the read and the write fail without any change to
    // permissions.
    QDir(data.dir().path()).mkdir(QStringLiteral("config.ini")); // a folder cannot be read as a file
    Options().Theme = QStringLiteral("kept");
    ReadSettings();
    // A failed read leaves the record as it was instead of falling back to defaults.
    EXPECT_EQ(Options().Theme, QStringLiteral("kept"));
    WriteSettings();
    ASSERT_EQ(shown.titles.size(), 2);
    EXPECT_EQ(shown.titles[0], QStringLiteral("Zentick - Error read file :"));
    EXPECT_TRUE(shown.texts[0].startsWith(data.dir().file(QStringLiteral("config.ini: "))))
        << qPrintable(shown.texts[0]);
    EXPECT_EQ(shown.titles[1], QStringLiteral("Zentick - Error write file :"));
    EXPECT_EQ(shown.lastSeconds, 10);
}

// Switching on rewrites the entry unless it already names this program, ignoring surrounding
// spaces. Switching off removes the entry only if it is this program's own, so another copy's
// entry survives.
TEST(Options, RunAtStartRules)
{
    const QString me = QStringLiteral("/opt/zentick/zentick");
    struct Case {
        bool enabled;
        const char *before;
        const char *after;
        bool writes;
    };
    const Case cases[] = {
        {true, "", "/opt/zentick/zentick", true},
        {true, "/other/copy/zentick", "/opt/zentick/zentick", true},
        {true, "  /opt/zentick/zentick ", "  /opt/zentick/zentick ", false},
        {false, "/opt/zentick/zentick", "", false},
        {false, "/other/copy/zentick", "/other/copy/zentick", false},
    };
    for (const Case &c : cases) {
        FakeAutostart a;
        a.value = QString::fromLatin1(c.before);
        SetRunAtStart(c.enabled, a, me);
        EXPECT_EQ(a.value, QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(a.writes > 0, c.writes) << c.before;
    }
}

// The path holds a space and a quote, so the Exec value must be quoted with the inner quote
// escaped by a backslash, and reading has to undo both. The file name is the entry's name in lower
// case, and a missing file reads as empty.
TEST(Options, XdgAutostartEntryRoundTrips)
{
    test::TempDir dir;
    XdgAutostart entry(QStringLiteral("Zentick"), dir.path());
    EXPECT_EQ(entry.read(), QString());
    const QString path = QStringLiteral("/home/me/My Apps/zen\"tick");
    ASSERT_TRUE(entry.write(path));
    EXPECT_EQ(entry.read(), path);
    EXPECT_TRUE(
        dir.read(QStringLiteral("zentick.desktop")).contains("Exec=\"/home/me/My Apps/zen\\\"tick\""));
    ASSERT_TRUE(entry.remove());
    EXPECT_EQ(entry.read(), QString());
}

// Folders below the data folder are stored without its path, so the folder can be moved along with
// its settings. Reading joins a relative value to the data folder and keeps an absolute one,
// inside or outside it.
TEST(Options, FoldersInsideTheDataFolderAreWrittenRelativeAndReadEitherWay)
{
    test::TestData data;
    WriteSettings();
    EXPECT_EQ(configValue(data, "FolderThemes"), QStringLiteral("themes"));
    EXPECT_EQ(configValue(data, "FolderLanguages"), QStringLiteral("languages"));
    // SettingValue gives the form used in the file, not the full path the record holds.
    EXPECT_EQ(SettingValue(Options(), QStringLiteral("FolderSounds")), QStringLiteral("sounds"));

    data.dir().write(QStringLiteral("config.ini"),
        "[CONFIGURATION]\r\nFolderThemes=mine/themes\r\nFolderSounds="
            + data.dir().file(QStringLiteral("noises")).toUtf8()
            + "\r\nFolderLanguages=/opt/zentick/languages\r\n");
    ReadSettings();
    EXPECT_EQ(Options().FolderThemes, data.dir().file(QStringLiteral("mine/themes")));
    EXPECT_EQ(Options().FolderSounds, data.dir().file(QStringLiteral("noises")));
    EXPECT_EQ(Options().FolderLanguages, QStringLiteral("/opt/zentick/languages"));
}
