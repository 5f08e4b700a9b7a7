/*
 * Checks the password list through its public calls: records and their IDs, the protected file
 * form, the older compressed plain form, saving with a backup, telling file forms apart, opening
 * locations and wiping strings. Most tests fill one TMyPass, turn it into bytes or a file with the
 * lowest key limits, load that into a second one and compare. Loading leaves a list open, locked
 * or damaged, and a locked list shows no records until Unlock or UnlockWith succeeds. Tests that
 * write files do so in a TempDir of their own.
 */
#include "organiser/PassList.h"
#include "compress/TavrelCompressor.h"
#include "platform/Error.h"
#include "platform/FileSave.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sodium.h>
#include <sys/stat.h>

namespace zt {
namespace {

// Keys are derived at nearly every save and unlock here, so the lowest limits keep the run short.
// InteractiveLimitsAreTheDefault looks at the limits meant for real use.
const TPassKdfParams kFast = TPassKdfParams::Lowest();
// Holds CRLF, a lone LF and a lone CR next to the characters < > ; # @ that the plain form writes
// as marks. A round trip that evens out line ends or drops a character changes this string.
const char *const kTricky = "line one\r\nline <two> ; # @ end\nlast\r";

// A small list: one category with two entries, every field set.
void fill(TMyPass &list)
{
    // The reference is read again after AddEntry has put another record in the list, so records
    // must stay at their address while the list grows.
    TMyPassItem &cat = list.AddCategory(QString::fromUtf8("Bank ; <#@>"));
    TMyPassItem &a = list.AddEntry(cat.ID);
    a.Title = QString::fromUtf8(kTricky);
    a.Location = QStringLiteral("https://example.org/login?a=1&b=<2>");
    a.UserName = QString::fromUtf8("jürgen@example.org");
    // Starts and ends with a blank and has a line break near the end: an entry's password is kept
    // exactly, while the master password loses the blanks around it.
    a.Password = QStringLiteral(" p;a#s@s<>\r\n ");
    a.AccountID = QStringLiteral("12-34 # 56");
    a.Text = QString::fromUtf8(kTricky);
    TMyPassItem &b = list.AddEntry(cat.ID);
    b.Title = QStringLiteral("Second");
}

// Gives the bytes of a saved list without touching the disk. An empty password still yields the
// protected form, but one that opens at load without asking; pass another content function to
// store other records.
QByteArray protectedFile(const QString &password, void (*content)(TMyPass &) = fill)
{
    TMyPass list;
    content(list);
    list.SetPassKey(password);
    return list.SaveToData(kFast);
}

// Builds the older form: compressed text whose first line is the master password and whose further
// lines are one record each.
QByteArray plainFile(const QByteArray &text)
{
    return TTavrelCompressor().compressText(text);
}

// Uses EXPECT and not ASSERT, so one run reports all the fields that differ and not just the
// first.
void expectSame(const TMyPassItem &x, const TMyPassItem &y)
{
    EXPECT_EQ(x.Title, y.Title);
    EXPECT_EQ(x.Root, y.Root);
    EXPECT_EQ(x.ID, y.ID);
    EXPECT_EQ(x.RootID, y.RootID);
    EXPECT_EQ(x.Location, y.Location);
    EXPECT_EQ(x.UserName, y.UserName);
    EXPECT_EQ(x.Password, y.Password);
    EXPECT_EQ(x.AccountID, y.AccountID);
    EXPECT_EQ(x.Text, y.Text);
    EXPECT_EQ(x.Deleted, y.Deleted);
}

TEST(PassListRecords, IdsStartAtThreeAndStepByTwo)
{
    TMyPass list;
    // IDs are 3, 5, 7 and so on. The category takes 3 and the entry 5, which is why the search for
    // 4 below finds nothing.
    EXPECT_EQ(list.NextID(), 3);
    const TMyPassItem &cat = list.AddCategory(QStringLiteral("Mail"));
    EXPECT_EQ(cat.ID, 3);
    EXPECT_TRUE(cat.Root);
    // RootID 0 means that the record has no parent, so no record may be given 0 as its own ID.
    EXPECT_EQ(cat.RootID, 0);
    EXPECT_EQ(cat.Location, QStringLiteral("//"));
    EXPECT_EQ(cat.Text, QStringLiteral("//"));
    const TMyPassItem &entry = list.AddEntry(3);
    EXPECT_EQ(entry.ID, 5);
    EXPECT_FALSE(entry.Root);
    EXPECT_EQ(entry.RootID, 3);
    // IndexOfID turns an ID into a position: ID 5 is the second record, at index 1, and an unknown
    // ID gives -1. Code that has a RootID must go through it before calling Items.
    EXPECT_EQ(list.IndexOfID(5), 1);
    EXPECT_EQ(list.IndexOfID(4), -1);
    // With two records the last index is 1, so 2 is the first bad one. It throws and does not hand
    // out a reference.
    EXPECT_THROW(list.Items(2), Error);
}

TEST(PassListRecords, DeletedCategoryDropsItsEntriesAtSave)
{
    TMyPass list;
    fill(list);
    list.AddCategory(QStringLiteral("Other"));
    list.DeleteCategory(0);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Items(0).Deleted);
    EXPECT_TRUE(list.Items(1).Deleted);

    TMyPass back;
    // Deleted records are left out when the list is written, so only the other category comes
    // back. No master password was set, so the loaded list is open without an Unlock.
    back.LoadFromData(list.SaveToData(kFast));
    ASSERT_TRUE(back.IsOpen());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0).Title, QStringLiteral("Other"));
}

TEST(PassListProtected, EveryFieldSurvivesARoundTrip)
{
    TMyPass list;
    fill(list);
    list.SetPassKey(QStringLiteral("secret"));
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("passlist.ztf"));
    ASSERT_TRUE(list.SaveToFile(path, kFast));
    // A successful save clears the changed mark; FailedSaveLeavesTheOldFileIntact checks that a
    // failed one leaves it set.
    EXPECT_FALSE(list.Changed());
    EXPECT_EQ(ClassifyPassFile(path), TPassFileForm::Protected);

    TMyPass back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.State(), TMyPass::TState::Locked);
    // Whether a password is needed is already known while the list is locked, but the record count
    // stays 0 until the content has been decrypted.
    EXPECT_TRUE(back.HasMasterPassword());
    EXPECT_EQ(back.Count(), 0);
    ASSERT_TRUE(back.Unlock(QStringLiteral("secret")));
    EXPECT_EQ(back.PassKey(), QStringLiteral("secret"));
    // Unlocking is not a change, in contrast to loading the plain form, which marks the list
    // changed so that it gets rewritten.
    EXPECT_FALSE(back.Changed());
    ASSERT_EQ(back.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i)
        expectSame(back.Items(i), list.Items(i));
}

TEST(PassListProtected, EachSaveUsesAFreshSaltAndNonce)
{
    TMyPass list;
    fill(list);
    TPassHeader one, two;
    // The header can be read without a password. The same list is saved twice, so a salt or nonce
    // that stayed equal would have been reused; a nonce must not repeat under one key.
    ASSERT_TRUE(ReadPassHeader(list.SaveToData(kFast), &one));
    ASSERT_TRUE(ReadPassHeader(list.SaveToData(kFast), &two));
    EXPECT_NE(one.salt, two.salt);
    EXPECT_NE(one.nonce, two.nonce);
}

TEST(PassListProtected, InteractiveLimitsAreTheDefault)
{
    const TPassKdfParams p = TPassKdfParams::Interactive();
    EXPECT_GE(p.opsLimit, crypto_pwhash_OPSLIMIT_INTERACTIVE);
    // The memory limit is held in KiB while the libsodium constant counts bytes. Widening to
    // quint64 before multiplying by 1024 keeps a large limit from overflowing a narrower type.
    EXPECT_GE(quint64(p.memLimitKiB) * 1024, crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

TEST(PassListProtected, WrongPasswordFailsAndLeavesTheFileAlone)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("passlist.ztf"));
    dir.write(QStringLiteral("passlist.ztf"), protectedFile(QStringLiteral("secret")));
    const QByteArray before = dir.read(QStringLiteral("passlist.ztf"));

    TMyPass list;
    list.LoadFromFile(path);
    // The empty text and the one that differs only in case must fail like any other wrong
    // password. Each failed try leaves the list locked and ready for the next, as the last line of
    // the test shows.
    for (const char *typed : {"wrong", "", "secret!", "Secret"})
        EXPECT_FALSE(list.Unlock(QString::fromUtf8(typed))) << typed;
    EXPECT_EQ(list.State(), TMyPass::TState::Locked);
    // A locked list refuses changes, password checks and saves, even when the right password is
    // passed to CheckPassKey. If the save went through, the list, which shows no records yet,
    // would replace the full file.
    EXPECT_THROW(list.Add(), Error);
    EXPECT_FALSE(list.SetPassKey(QStringLiteral("x")));
    EXPECT_FALSE(list.CheckPassKey(QStringLiteral("secret")));
    EXPECT_FALSE(list.SaveToFile(path, kFast));
    EXPECT_EQ(dir.read(QStringLiteral("passlist.ztf")), before);
    EXPECT_TRUE(list.Unlock(QStringLiteral("secret")));
}

TEST(PassListProtected, BlanksAroundThePasswordAreIgnored)
{
    // Blanks and tabs at both ends are cut when the password is set and again when it is typed, so
    // both sides derive the key from "secret". Blanks inside are kept, as "new one" shows in a
    // later test.
    const QByteArray file = protectedFile(QStringLiteral("  secret \t"));
    for (const char *typed : {"secret", "  secret", "secret  ", " \tsecret "}) {
        TMyPass list;
        list.LoadFromData(file);
        EXPECT_TRUE(list.Unlock(QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(list.PassKey(), QStringLiteral("secret"));
        EXPECT_TRUE(list.CheckPassKey(QString::fromUtf8(typed)));
    }
}

TEST(PassListProtected, UnlockInTwoStepsWithKeysDerivedElsewhere)
{
    TMyPass list;
    list.LoadFromData(protectedFile(QStringLiteral("secret")));
    TPassHeader header;
    // UnlockHeader hands out the salt and limits, Derive makes the keys from them without needing
    // the list, and UnlockWith tries them. This lets the slow derivation run apart from the list.
    ASSERT_TRUE(list.UnlockHeader(&header));
    EXPECT_EQ(header.kdf.opsLimit, kFast.opsLimit);

    TPassKeys wrong;
    TPassKeys::Derive(QStringLiteral("Secret"), header.salt, header.kdf, &wrong);
    // Keys that do not fit leave the list locked, so the caller can derive again from the same
    // header and retry.
    EXPECT_FALSE(list.UnlockWith(QStringLiteral("Secret"), wrong));
    EXPECT_EQ(list.State(), TMyPass::TState::Locked);

    TPassKeys right;
    TPassKeys::Derive(QStringLiteral("secret"), header.salt, header.kdf, &right);
    // The keys were derived from "secret" but the text passed has blanks around it: UnlockWith
    // trims it before keeping it as the PassKey.
    EXPECT_TRUE(list.UnlockWith(QStringLiteral(" secret "), right));
    EXPECT_EQ(list.PassKey(), QStringLiteral("secret"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.UnlockHeader(&header)) << "open: nothing left to derive";
}

TEST(PassListProtected, MasterPasswordSetOnAnEmptyListIsKept)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("passlist.ztf"));
    {
        TMyPass list;
        list.LoadFromFile(path);
        // A file that does not exist is a normal first start: the list is open and empty, not
        // damaged.
        EXPECT_EQ(list.LoadedForm(), TPassFileForm::Missing);
        EXPECT_TRUE(list.IsOpen());
        EXPECT_FALSE(list.HasMasterPassword());
        EXPECT_TRUE(list.SetPassKey(QStringLiteral(" new one ")));
        // A new password counts as a change even with no records; otherwise it could be lost when
        // the program only saves changed lists.
        EXPECT_TRUE(list.Changed());
        ASSERT_TRUE(list.SaveToFile(path, kFast));
    }
    TMyPass list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.State(), TMyPass::TState::Locked);
    ASSERT_TRUE(list.Unlock(QStringLiteral("new one")));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.CheckPassKey(QStringLiteral("new one ")));
    // The comparison covers the whole trimmed text, so the first word of "new one" is not enough.
    EXPECT_FALSE(list.CheckPassKey(QStringLiteral("new")));
}

TEST(PassListProtected, EmptyMasterPasswordOpensAtOnceAndHidesTheEntries)
{
    const QByteArray file = protectedFile(QString());
    // Looks for the title in both encodings. "Second" is six UTF-16 units of two bytes, hence the
    // length 12; the record separator is searched for too, as it would show that the record text
    // was stored unencrypted.
    for (const QByteArray &clear : {QByteArray("Second"), QStringLiteral("Second").toUtf8(),
             QByteArray(reinterpret_cast<const char *>(QStringLiteral("Second").utf16()), 12),
             QByteArray("example.org"), QByteArray("|TAVREL|")})
        EXPECT_FALSE(file.contains(clear)) << clear.constData();

    TMyPass list;
    list.LoadFromData(file);
    EXPECT_TRUE(list.IsOpen());
    EXPECT_FALSE(list.HasMasterPassword());
    EXPECT_EQ(list.Count(), 3);
    // Two blanks trim to an empty password, which is the one this list has. The list is already
    // open, so Unlock only checks the text here.
    EXPECT_TRUE(list.Unlock(QStringLiteral("  ")));
}

TEST(PassListProtected, AnyAlteredByteFailsWithoutACrash)
{
    const QByteArray good = protectedFile(QStringLiteral("secret"));
    const qsizetype end = good.size();
    // Magic, version, algorithms, each limit, sealed size, salt, nonce, verifier, first
    // encrypted byte, tag.
    const struct {
        // Offsets count from the start of the file: the salt fills 24 to 39 (16 bytes), the nonce
        // 40 to 63 (24 bytes), the verifier 64 to 95 (32 bytes), and the encrypted list starts at
        // 96. The tag is the last 16 bytes, so it is found from the end. A change to the header
        // layout has to be followed here.
        const char *what;
        qsizetype at;
    } cases[] = {{"magic", 0}, {"magic end", 7}, {"version", 8}, {"kdf", 10}, {"cipher", 11}, {"ops", 12},
        {"ops high", 15}, {"memory", 16}, {"memory high", 19}, {"size", 20}, {"size high", 23}, {"salt", 24},
        {"salt end", 39}, {"nonce", 40}, {"nonce end", 63}, {"verifier", 64}, {"verifier end", 95},
        {"cipher text", 96}, {"cipher text middle", (96 + end) / 2}, {"tag", end - 16}, {"tag end", end - 1}};
    for (const auto &c : cases) {
        // The masks flip the lowest bit, the highest bit and all bits. XOR with a value other than
        // 0 changes the byte whatever it held, so none of the 63 files equals the good one.
        for (const char mask : {char(0x01), char(0x80), char(0xFF)}) {
            // Starts again from the good bytes each time, so exactly one byte differs. The copy
            // shares its data with good until the write below detaches it.
            QByteArray bad = good;
            bad[c.at] = char(bad[c.at] ^ mask);
            TMyPass list;
            list.LoadFromData(bad);
            EXPECT_FALSE(list.IsOpen() && list.Count() > 0) << c.what;
            EXPECT_FALSE(list.Unlock(QStringLiteral("secret"))) << c.what << " mask " << int(uchar(mask));
            // An altered header may be refused at load (Damaged) or only when the password is
            // tried (Locked). Both are accepted; what counts is that the list never becomes open.
            EXPECT_NE(list.State(), TMyPass::TState::Open) << c.what;
        }
    }
}

TEST(PassListProtected, AlteredListWithoutPasswordIsDamaged)
{
    QByteArray bad = protectedFile(QString());
    // The last byte belongs to the tag. Without a master password the content is decrypted during
    // the load, so the mismatch shows as Damaged at once and not as a failed Unlock.
    bad[bad.size() - 1] = char(bad[bad.size() - 1] ^ 1);
    TMyPass list;
    list.LoadFromData(bad);
    EXPECT_EQ(list.State(), TMyPass::TState::Damaged);
    EXPECT_FALSE(list.SaveToFile(QStringLiteral("/nonexistent/never")));
}

TEST(PassListSave, FailedSaveLeavesTheOldFileIntact)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("passlist.ztf"));
    dir.write(QStringLiteral("passlist.ztf"), protectedFile(QString()));
    const QByteArray before = dir.read(QStringLiteral("passlist.ztf"));

    TMyPass list;
    list.LoadFromFile(path);
    ASSERT_TRUE(list.IsOpen());
    list.AddCategory(QStringLiteral("More"));
    list.SetChanged();
    // The folder does not exist. The save has to fail without creating it, which the next line
    // checks.
    EXPECT_FALSE(list.SaveToFile(dir.file(QStringLiteral("missing/passlist.ztf")), kFast));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing"))));
    // Limits that could not be read back are refused before anything is written.
    EXPECT_FALSE(list.SaveToFile(path, {1000, 8}));
    // The mark must outlive both failed saves, or the added category would count as stored
    // although the file still holds the old bytes.
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(dir.read(QStringLiteral("passlist.ztf")), before);
}

TEST(PassListSave, OwnerOnlyAndTheBackupStaysProtected)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("passlist.ztf"));
    dir.write(QStringLiteral("passlist.ztf"), protectedFile(QString()));
    // Opens the file to group and others first, so the test can tell whether the save narrows the
    // rights or merely keeps them.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = dir.read(QStringLiteral("passlist.ztf"));

    TMyPass list;
    list.LoadFromFile(path);
    list.SetChanged();
    ASSERT_TRUE(list.SaveToFile(path, kFast));
    // Qt reports the rights of the current user in ReadUser and WriteUser beside those of the
    // owner, so these bits are masked out before comparing. The backup must be as narrow as the
    // file itself.
    for (const QString &p : {path, path + QStringLiteral(".bak")})
        EXPECT_EQ(QFile::permissions(p) & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner)
            << p.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("passlist.ztf.bak")), before);
}

// Renames onto a backup fail, as on a disk that has just filled up.
class BackupRenameFails final : public FileOps {
public:
    // Constructing the object puts it in place for file operations and destroying it takes it out
    // again, so its lifetime is exactly the time in which backups fail. Two of them must not
    // overlap, as the first to go would reset both.
    BackupRenameFails() { setFileOps(this); }
    ~BackupRenameFails() override { setFileOps(nullptr); }
    int rename(const char *from, const char *to) override
    {
        // The comma expression sets errno and then yields -1, the way a failing POSIX rename
        // reports itself. Renames to other names go to the base class, so the list file itself can
        // still be put in place.
        return QByteArray(to).endsWith(".bak") ? (errno = ENOSPC, -1) : FileOps::rename(from, to);
    }
};

TEST(PassListSave, ANewMasterPasswordLeavesNoBackupTheOldOneOpens)
{
    using Fate = TMyPass::TBackupFate;
    // NoBackup changes the password before any save, Kept has a backup that can be replaced, and
    // Unwritable has one whose replacement fails. The expected fates are None, Replaced and
    // Removed.
    enum Backup { NoBackup, Kept, Unwritable };
    const struct {
        Backup backup;
        Fate fate;
    } cases[] = {{NoBackup, Fate::None}, {Kept, Fate::Replaced}, {Unwritable, Fate::Removed}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.backup));
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("passlist.ztf"));
        const QString bak = path + QStringLiteral(".bak");
        dir.write(QStringLiteral("passlist.ztf"), protectedFile(QStringLiteral("old")));
        TMyPass list;
        list.LoadFromFile(path);
        ASSERT_TRUE(list.Unlock(QStringLiteral("old")));
        if (c.backup != NoBackup) {
            // The run's first save keeps the file as it was, under the old password.
            list.SetChanged();
            ASSERT_TRUE(list.SaveToFile(path, kFast));
            ASSERT_TRUE(QFile::exists(bak));
        }
        EXPECT_FALSE(list.BackupHasOldKey());
        ASSERT_TRUE(list.SetPassKey(QStringLiteral("new")));
        // True for NoBackup as well, where no .bak exists yet, so the flag alone does not prove
        // that there is a backup on disk.
        EXPECT_TRUE(list.BackupHasOldKey());
        {
            // The block ends right after the save, so the failing renames are gone before the
            // checks and the next case.
            std::unique_ptr<BackupRenameFails> failing;
            if (c.backup == Unwritable)
                failing = std::make_unique<BackupRenameFails>();
            // The save succeeds even when the backup cannot be replaced: the new list is stored
            // and the old backup is deleted, since it would still open with the old password.
            ASSERT_TRUE(list.SaveToFile(path, kFast));
        }
        EXPECT_EQ(list.BackupFate(), c.fate);
        EXPECT_FALSE(list.BackupHasOldKey());
        if (c.backup == Kept) {
            // The backup usually holds the previous file. After a password change it becomes a
            // copy of the new one, so both need the new password.
            EXPECT_EQ(dir.read(QStringLiteral("passlist.ztf.bak")), dir.read(QStringLiteral("passlist.ztf")));
            EXPECT_EQ(QFile::permissions(bak) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        } else {
            EXPECT_FALSE(QFile::exists(bak)) << "nothing to replace, or deleted when it cannot be";
        }
        for (const QString &file : {path, bak}) {
            if (!QFile::exists(file))
                continue;
            TMyPass read;
            read.LoadFromFile(file);
            EXPECT_FALSE(read.Unlock(QStringLiteral("old"))) << file.toStdString();
            EXPECT_TRUE(read.Unlock(QStringLiteral("new"))) << file.toStdString();
        }
    }
}

TEST(PassListPlain, OnlyTheMasterPasswordLine)
{
    // Only the first line counts as the password and it is trimmed; the empty lines after it do
    // not become records.
    for (const char *text : {"master", "master\r\n", "  master \n\n\r\n"}) {
        TMyPass list;
        list.LoadFromData(plainFile(text));
        EXPECT_EQ(list.LoadedForm(), TPassFileForm::Plain) << text;
        EXPECT_TRUE(list.IsOpen());
        EXPECT_TRUE(list.Changed()) << "the older form is replaced at the next save";
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.PassKey(), QStringLiteral("master"));
        EXPECT_TRUE(list.HasMasterPassword());
        EXPECT_TRUE(list.Unlock(QStringLiteral(" master")));
        // On a list that is already open, Unlock compares the text with the master password and
        // can still say no.
        EXPECT_FALSE(list.Unlock(QStringLiteral("other")));
    }
}

TEST(PassListPlain, RecordLinesReadBack)
{
    // The fields of a record are Title, Root, ID, RootID, Location, UserName, Password, AccountID,
    // Text and Deleted, split by |TAVREL|. Marks such as |TX951| stand for characters that are not
    // written as they are: "Shop|TX951|1|TX952|" reads as "Shop<1>". The lines end in CRLF, LF and
    // a lone CR on purpose.
    const QByteArray text
        = "pw\r\n"
          "Web|TAVREL|-1|TAVREL|3|TAVREL|0|TAVREL|//|TAVREL|//|TAVREL|//|TAVREL|//|TAVREL|//|"
          "TAVREL|0|TAVREL|\r\n"
          "Shop|TX951|1|TX952||TAVREL|0|TAVREL|5|TAVREL|3|TAVREL|http://a.b|TAVREL|me|TAVREL|"
          "p|TX953|w|TAVREL|42|TAVREL|a|TX958||TX959|b|TX954||TX955||TAVREL|0|TAVREL|\n"
          "\n"
          "Old|TAVREL|True|TAVREL|x|TAVREL|7|TAVREL||TAVREL||TAVREL||TAVREL||TAVREL||TAVREL|-1|TAVREL|\r"
          "Short|TAVREL|what|TAVREL|9\r\n";
    TMyPass list;
    list.LoadFromData(plainFile(text));
    ASSERT_EQ(list.LoadedForm(), TPassFileForm::Plain);
    // Neither the password line nor the empty line in the middle counts as a record.
    ASSERT_EQ(list.Count(), 4);
    const TMyPassItem &cat = list.Items(0);
    EXPECT_EQ(cat.ID, 3);
    EXPECT_TRUE(cat.Root);
    EXPECT_EQ(cat.Location, QStringLiteral("//"));
    const TMyPassItem &entry = list.Items(list.IndexOfID(5));
    EXPECT_FALSE(entry.Root);
    EXPECT_EQ(list.Items(list.IndexOfID(entry.RootID)).Title, QStringLiteral("Web"));
    EXPECT_EQ(entry.Title, QStringLiteral("Shop<1>"));
    EXPECT_EQ(entry.Password, QStringLiteral("p;w"));
    EXPECT_EQ(entry.AccountID, QStringLiteral("42"));
    EXPECT_EQ(entry.Text, QStringLiteral("a\r\nb#@"));
    EXPECT_FALSE(entry.Deleted);
    // "True", an unreadable ID and a deleted flag.
    const TMyPassItem &old = list.Items(2);
    EXPECT_TRUE(old.Root);
    EXPECT_EQ(old.ID, 0);
    EXPECT_EQ(old.RootID, 7);
    EXPECT_TRUE(old.Deleted);
    // A short line: missing fields read as empty, so an unreadable Root counts as true.
    const TMyPassItem &shortLine = list.Items(3);
    EXPECT_EQ(shortLine.Title, QStringLiteral("Short"));
    EXPECT_TRUE(shortLine.Root);
    EXPECT_EQ(shortLine.ID, 9);
    EXPECT_EQ(shortLine.RootID, 0);
    EXPECT_TRUE(shortLine.Text.isEmpty());
    EXPECT_FALSE(shortLine.Deleted);
    // The highest ID read is 9, from the short line, and the next is two above it. Counting
    // records would give an ID that may already be taken.
    EXPECT_EQ(list.NextID(), 11);
}

TEST(PassListPlain, RootAndDeletedValues)
{
    // The two flags treat unreadable text differently: "" and "yes" give true for Root but false
    // for Deleted. A damaged line therefore stays visible as a category and is not dropped at the
    // next save.
    const struct {
        const char *value;
        bool root, deleted;
    } cases[] = {{"0", false, false}, {"-1", true, true}, {"1", true, true}, {"2", true, true},
        {"True", true, true}, {"true", true, true}, {"False", false, false}, {"", true, false},
        {"yes", true, false}};
    for (const auto &c : cases) {
        // Both places are marked %1, so a single arg call puts the same value into Root and
        // Deleted.
        QString line = QStringLiteral(
            "t|TAVREL|%1|TAVREL|3|TAVREL|0|TAVREL||TAVREL||TAVREL||TAVREL||TAVREL||TAVREL|%1|TAVREL|")
                           .arg(QString::fromUtf8(c.value));
        const auto items = TMyPass::ReadListText(line, false, nullptr);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->Root, c.root) << c.value;
        EXPECT_EQ(items[0]->Deleted, c.deleted) << c.value;
    }
}

TEST(PassListPlain, IsRewrittenProtected)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("passlist.ztf"));
    ASSERT_TRUE(TTavrelCompressor().CompressToFile("pw\r\nWeb|TAVREL|-1|TAVREL|3|TAVREL|0|TAVREL|a|TAVREL|b|"
                                                   "TAVREL|c|TAVREL|d|TAVREL|e|TAVREL|0|TAVREL|\r\n",
        path));
    EXPECT_EQ(ClassifyPassFile(path), TPassFileForm::Plain);
    TMyPass list;
    list.LoadFromFile(path);
    ASSERT_TRUE(list.SaveToFile(path, kFast));
    EXPECT_EQ(ClassifyPassFile(path), TPassFileForm::Protected);
    EXPECT_FALSE(dir.read(QStringLiteral("passlist.ztf")).contains("TAVREL"));
    // No readable copy of the older form is kept as a backup.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
    TMyPass back;
    back.LoadFromFile(path);
    // The plain file opened without asking, but its first line was taken over as the master
    // password, so the rewritten file is locked until "pw" is given.
    ASSERT_TRUE(back.Unlock(QStringLiteral("pw")));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0).Text, QStringLiteral("e"));
}

TEST(PassListClassify, FormsOfFiles)
{
    QByteArray noisy(300, '\0');
    // The pattern is computed, not random, so each run tests the same bytes: 11, 84, 157, 230, 52
    // and so on.
    for (int i = 0; i < noisy.size(); ++i)
        noisy[i] = char((i * 73 + 11) % 251);
    QByteArray hugeMemory = protectedFile(QStringLiteral("x"));
    // Byte 19 is the high end of the memory limit. ClassifyPassData gets no password, so it has to
    // refuse the file from the header alone, before a key derivation could ask for that memory.
    hugeMemory[19] = char(0x40); // asks for gigabytes
    const QByteArray good = protectedFile(QStringLiteral("x"));

    const struct {
        const char *what;
        QByteArray bytes;
        TPassFileForm form;
    } cases[] = {
        {"protected", good, TPassFileForm::Protected},
        {"plain", plainFile("pw\r\n"), TPassFileForm::Plain},
        {"plain empty text", plainFile(""), TPassFileForm::Plain},
        {"empty file", QByteArray(), TPassFileForm::Damaged},
        {"noise", noisy, TPassFileForm::Damaged},
        {"protected cut short", good.left(good.size() - 1), TPassFileForm::Damaged},
        {"protected header only", good.left(TPassHeader::Size), TPassFileForm::Damaged},
        {"protected with extra byte", good + 'x', TPassFileForm::Damaged},
        {"absurd memory limit", hugeMemory, TPassFileForm::Damaged},
        {"plain text not compressed", QByteArray("pw\r\nWeb|TAVREL|"), TPassFileForm::Damaged},
    };
    for (const auto &c : cases) {
        // The length must fit the header exactly: one byte less and one byte more are both
        // damaged. An empty file is damaged too, unlike a missing one.
        EXPECT_EQ(ClassifyPassData(c.bytes), c.form) << c.what;
        TMyPass list;
        list.LoadFromData(c.bytes);
        // Loading must agree with the classification in both directions, so a caller may rely on
        // either.
        EXPECT_EQ(list.State() == TMyPass::TState::Damaged, c.form == TPassFileForm::Damaged) << c.what;
    }

    test::TempDir dir;
    EXPECT_EQ(ClassifyPassFile(dir.file(QStringLiteral("none"))), TPassFileForm::Missing);
    TMyPass list;
    list.LoadFromFile(dir.file(QStringLiteral("none")));
    EXPECT_TRUE(list.IsOpen());
    EXPECT_EQ(list.Count(), 0);
    list.LoadFromFile(dir.path()); // a folder cannot be read as a file
    EXPECT_EQ(list.State(), TMyPass::TState::Damaged);
    EXPECT_FALSE(list.ErrorText().isEmpty());
    // Reset is the way out of the damaged state: the list is open again.
    list.Reset();
    EXPECT_TRUE(list.IsOpen());
}

// /dev/zero as the list would be read without end, a FIFO would hold the window: both are
// damaged lists at once, with the reason.
TEST(PassListClassify, SpecialFilesAreDamagedWithoutBeingRead)
{
    test::TempDir dir;
    const QString zero = dir.file(QStringLiteral("passlist.ztf"));
    // The list path is a symbolic link, so the check has to look at what the link leads to and not
    // at the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = dir.file(QStringLiteral("fifo.ztf"));
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. The kind of file has to be known before a blocking open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {zero, fifo}) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_TRUE(test::ReturnsPromptly([&] {
            TMyPass list;
            list.LoadFromFile(path);
            std::fprintf(stderr, "%s\n", qPrintable(list.ErrorText()));
            QString why;
            return ClassifyPassFile(path, &why) == TPassFileForm::Damaged
                && why.startsWith(QLatin1String("not a regular file"))
                && list.State() == TMyPass::TState::Damaged
                && list.ErrorText().contains(QLatin1String("not a regular file"));
        }));
    }
}

TEST(PassListLocation, OnlyAddressesAndExistingFilesOpen)
{
    test::TempDir dir;
    dir.write(QStringLiteral("notes.txt"), "x");
    const QString file = dir.file(QStringLiteral("notes.txt"));
    const struct {
        QString location;
        QString url; // empty: not opened
    } cases[] = {
        {QStringLiteral("https://example.org/login?a=1"), QStringLiteral("https://example.org/login?a=1")},
        {QStringLiteral("  http://example.org "), QStringLiteral("http://example.org")},
        {QStringLiteral("www.example.org/path"), QStringLiteral("https://www.example.org/path")},
        {file, QUrl::fromLocalFile(file).toString()},
        {QUrl::fromLocalFile(file).toString(), QUrl::fromLocalFile(file).toString()},
        {dir.file(QStringLiteral("missing.txt")), QString()},
        {QUrl::fromLocalFile(dir.file(QStringLiteral("missing.txt"))).toString(), QString()},
        {QStringLiteral("/bin/rm -rf ~"), QString()},
        {QStringLiteral("rm -rf ~"), QString()},
        {QStringLiteral("javascript:alert(1)"), QString()},
        {QStringLiteral("mailto:ann@example.org"), QString()},
        {QStringLiteral("https://"), QString()},
        {QStringLiteral("https://example.org\nrm"), QString()},
        {QStringLiteral("//"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PassLocationUrl(c.location).toString(), c.url) << c.location.toStdString();
}

TEST(PassListWipe, OwnStringsAreOverwrittenSharedOnesKept)
{
    // The append gives the string memory of its own. The data of a bare QStringLiteral is static
    // and could not be overwritten.
    QString alone = QStringLiteral("secret").append(QStringLiteral("!"));
    const QChar *storage = alone.constData();
    QString shared = alone;
    // Two strings now share one buffer, so wiping the first may only let go of it. Overwriting it
    // would destroy the text that shared still shows.
    WipeString(alone);
    EXPECT_TRUE(alone.isEmpty());
    EXPECT_EQ(shared, QStringLiteral("secret!")); // still in use elsewhere
    EXPECT_EQ(shared.constData(), storage);
    // Now shared is the only owner of the buffer. It ends up null, not just empty.
    WipeString(shared);
    EXPECT_TRUE(shared.isNull());
}

} // namespace
} // namespace zt
