/*
 * Checks saving, appending and reading of data files against a real temporary folder. Most tests
 * put known bytes in place, make an attempt that must succeed or fail, and then compare the
 * result, the error text, the bytes on disk and the folder's whole listing, so a stray temporary
 * file shows up as well. Failures come from the system itself, such as a full tmpfs, a file size
 * limit or a FIFO, or from FailingOps, which puts itself in place of the system calls a save
 * makes. The memory of which files were already backed up outlives a single save, so the fixture
 * resets it before each test.
 */
#include "platform/FileSave.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zt::test {
namespace {

// Compared whole after a failed save, the \r\n included, so a changed line ending would show too.
const QByteArray kOld = "old contents that must survive\r\n";

mode_t modeOf(const QString &path)
{
    // lstat looks at a link itself, not at its target; the zeroed struct makes a path that is not
    // there read as mode 0.
    struct stat st { };
    ::lstat(QFile::encodeName(path).constData(), &st);
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    return st.st_mode & 07777;
}

mode_t typeOf(const QString &path)
{
    // Also lstat, so a symbolic link gives S_IFLNK whatever it points to.
    struct stat st { };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & S_IFMT;
}

// What a save may leave beside its file: nothing but the file and its backup.
QStringList entries(const QString &folder)
{
    // QDir leaves out FIFOs, devices and broken links without System, and dot files without
    // Hidden. The list comes back sorted by name, so tests compare it with a sorted list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class FileSave : public ::testing::Test {
protected:
    void SetUp() override { ResetSaveBackups(); }
    TempDir dir;
};

// A small tmpfs filled to the last block: the write of the new bytes fails for real.
class FullDisk {
public:
    // Mounting needs root; without it, or when the mount fails, mounted() stays false and the test
    // is skipped.
    explicit FullDisk(const QString &mountPoint)
        : m_path(QFile::encodeName(mountPoint))
    {
        if (::geteuid() != 0)
            return;
        QDir().mkpath(mountPoint);
        // 64k is sixteen blocks of 4096 bytes, so fill() is done after a few writes.
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        // MNT_DETACH takes the mount out of the tree even while something still uses it. The
        // test's disk is a local and dir a fixture member, so the mount goes before the folder it
        // sits in.
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    void fill() const
    {
        // Unbuffered, so each write reaches the file system at once and the first short or failed
        // one ends the loop.
        QFile filler(QFile::decodeName(m_path) + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

TEST_F(FileSave, FullDiskKeepsTheOldFileAndReportsTheError)
{
    const FullDisk disk(dir.file(QStringLiteral("disk")));
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QString path = dir.file(QStringLiteral("disk/events.ini"));
    // The old file has to be there before the disk is filled, as afterwards there is no block left
    // for it.
    ASSERT_TRUE(SaveFile(path, kOld));
    disk.fill();

    QString error;
    // tmpfs hands out whole pages, so even 100 bytes find no room.
    EXPECT_FALSE(SaveFile(path, QByteArray(100, 'n'), &error, {.backup = true}));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(dir.read(QStringLiteral("disk/events.ini")), kOld);
    // The backup may be there or not; the file and the filler must be, and no temporary beside
    // them.
    QStringList left = entries(dir.file(QStringLiteral("disk")));
    left.removeAll(QStringLiteral("events.ini.bak")); // a hard link costs no space
    EXPECT_EQ(left, QStringList({QStringLiteral("events.ini"), QStringLiteral("filler")}));
}

// Fails one system call of the save as a full disk or a failing device does.
class FailingOps final : public FileOps {
public:
    enum Step { Write, ShortWrite, Sync, Close, Rename };
    explicit FailingOps(Step step)
        : m_step(step)
    {
        // The object is in force from here until its destructor restores the default with nullptr.
        // Two alive at once would not nest: the first one destroyed would switch off the other.
        setFileOps(this);
    }
    ~FailingOps() override { setFileOps(nullptr); }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        // ShortWrite lets the first write through by half and fails the next. If 5000 bytes come
        // in one call, 2500 land, and the save has to notice the short count and write again to
        // meet the error.
        if (m_step == Write || (m_step == ShortWrite && m_written > 0))
            return errno = ENOSPC, -1;
        const ssize_t n = FileOps::write(fd, data, m_step == ShortWrite ? size / 2 : size);
        m_written += n;
        return n;
    }
    int fsync(int fd) override { return m_step == Sync ? (errno = EIO, -1) : FileOps::fsync(fd); }
    int close(int fd) override
    {
        // The descriptor is closed for real before the error is reported, so the failing case does
        // not leak it.
        const int r = FileOps::close(fd);
        return m_step == Close ? (errno = EIO, -1) : r;
    }
    int rename(const char *from, const char *to) override
    {
        // The rename is not tried at all, so the finished temporary is still there for the save to
        // remove.
        return m_step == Rename ? (errno = EXDEV, -1) : FileOps::rename(from, to);
    }

private:
    Step m_step;
    ssize_t m_written = 0;
};

TEST_F(FileSave, EveryFailingStepKeepsTheOldFile)
{
    // Each step is paired with the errno it sets, whose text must come back as the save's error.
    const struct {
        FailingOps::Step step;
        int err;
    } cases[] = {{FailingOps::Write, ENOSPC}, {FailingOps::ShortWrite, ENOSPC}, {FailingOps::Sync, EIO},
        {FailingOps::Close, EIO}, {FailingOps::Rename, EXDEV}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.step));
        dir.write(QStringLiteral("config.ini"), kOld);
        // Lives for one turn of the loop, so the default calls are back before the next case
        // writes its old file.
        const FailingOps ops(c.step);
        QString error;
        EXPECT_FALSE(SaveFile(dir.file(QStringLiteral("config.ini")), QByteArray(5000, 'n'), &error));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(c.err)));
        EXPECT_EQ(dir.read(QStringLiteral("config.ini")), kOld);
        // Checked for each step, also for Rename, where the temporary was already complete.
        EXPECT_EQ(entries(dir.path()), QStringList {QStringLiteral("config.ini")});
    }
}

// Bytes made a piece at a time land whole; a maker that gives up or throws leaves the old
// file, its own reason and no temporary.
TEST_F(FileSave, SavedInPiecesWholeOrNotAtAll)
{
    const QString file = dir.file(QStringLiteral("big.txt"));
    // The && stops at the first piece that is refused, and the maker's false then ends the save.
    const auto pieces = [](const SaveWrite &write, QString *) { return write("one ") && write("two"); };
    ASSERT_TRUE(SaveFileInPieces(file, pieces));
    EXPECT_EQ(dir.read(QStringLiteral("big.txt")), QByteArray("one two"));

    dir.write(QStringLiteral("big.txt"), kOld);
    QString error;
    EXPECT_FALSE(SaveFileInPieces(
        file,
        [](const SaveWrite &write, QString *why) {
            // Bytes have already been handed over when the maker gives up, so there is a started
            // file to throw away.
            write("half");
            *why = QStringLiteral("the input ended early");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("the input ended early"));
    // The exception must reach the caller unchanged. The two checks below cover both this save and
    // the one that returned false.
    EXPECT_THROW(SaveFileInPieces(file,
                     [](const SaveWrite &write, QString *) -> bool {
                         write("half");
                         throw std::runtime_error("broken");
                     }),
        std::runtime_error);
    EXPECT_EQ(dir.read(QStringLiteral("big.txt")), kOld);
    EXPECT_EQ(entries(dir.path()), QStringList {QStringLiteral("big.txt")});
}

TEST_F(FileSave, FileSizeLimitFailsTheSaveInsteadOfKillingTheProgram)
{
    // In this style the child starts the test program again and runs this test up to the
    // EXPECT_EXIT, instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = dir.file(QStringLiteral("todolist.ini"));
    dir.write(QStringLiteral("todolist.ini"), kOld);
    const auto saveOverTheLimit = [&] {
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default; with the
        // signal ignored the write fails with EFBIG.
        IgnoreFileSizeSignal();
        rlimit limit {};
        // The hard limit goes down too and an ordinary user cannot raise it again, which is one
        // reason to do this in a child. The old contents are far below 1000 bytes, the new 5000
        // above.
        limit.rlim_cur = limit.rlim_max = 1000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = SaveFile(path, QByteArray(5000, 'n'));
        QFile f(path);
        // The child can report only through its exit code: 0 means the save failed and the old
        // bytes are still there. _exit leaves without running destructors or exit handlers.
        const bool kept = f.open(QIODevice::ReadOnly) && f.readAll() == kOld;
        ::_exit(!saved && kept ? 0 : 1);
    };
    EXPECT_EXIT(saveOverTheLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(FileSave, ModesOfNewAndExistingFiles)
{
    // New files and folders are the owner's alone.
    const QString nested = dir.file(QStringLiteral("a/b/notes.ini"));
    // Neither a nor a/b exists yet, so one save has to make both levels.
    ASSERT_TRUE(SaveFile(nested, "x", nullptr, {.makeFolder = true}));
    EXPECT_EQ(modeOf(nested), 0600u);
    EXPECT_EQ(modeOf(dir.file(QStringLiteral("a"))), 0700u);
    EXPECT_EQ(modeOf(dir.file(QStringLiteral("a/b"))), 0700u);

    // An existing file keeps its mode, unless it holds secrets others could read.
    const QString plain = dir.file(QStringLiteral("events.ini"));
    const QString secret = dir.file(QStringLiteral("passlist.ztf"));
    // Both files start out readable by others, so the next two saves differ only in the secret
    // option: 0644 stays for the plain file and becomes 0600 for the secret one.
    for (const QString &p : {plain, secret}) {
        ASSERT_TRUE(SaveFile(p, "x"));
        ::chmod(QFile::encodeName(p).constData(), 0644);
    }
    ASSERT_TRUE(SaveFile(plain, "y"));
    ASSERT_TRUE(SaveFile(secret, "y", nullptr, {.secret = true}));
    EXPECT_EQ(modeOf(plain), 0644u);
    EXPECT_EQ(modeOf(secret), 0600u);

    // A file the user names takes the umask's mode.
    const mode_t mask = ::umask(022);
    // The umask belongs to the whole process, so it is set to a known value for this save and put
    // back before the check. 0666 without the bits of 022 is 0644.
    const QString out = dir.file(QStringLiteral("out.lzw"));
    ASSERT_TRUE(SaveFile(out, "x", nullptr, {.privateFile = false}));
    ::umask(mask);
    EXPECT_EQ(modeOf(out), 0644u);
}

TEST_F(FileSave, SymbolicLinksAreFollowedOnlyWhenTheUserOwnsThem)
{
    const QString target = dir.file(QStringLiteral("elsewhere.ini"));
    const QString link = dir.file(QStringLiteral("events.ini"));
    dir.write(QStringLiteral("elsewhere.ini"), kOld);
    ASSERT_TRUE(QFile::link(target, link));

    ASSERT_TRUE(SaveFile(link, "new"));
    // The save went to the target; renaming over the link itself would have left a regular file
    // here and the old bytes in elsewhere.ini.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(dir.read(QStringLiteral("elsewhere.ini")), "new");

    // The part above needs no root and has been checked by now; only the rest is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the link to another user";
    // lchown changes the link's own owner, where chown would follow it and change the target's.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    QString error;
    EXPECT_FALSE(SaveFile(link, "planted", &error));
    EXPECT_EQ(error, QStringLiteral("a symbolic link owned by another user"));
    EXPECT_EQ(dir.read(QStringLiteral("elsewhere.ini")), "new");
    // The owner of the link decides, not that of the file behind it: the same target is fine when
    // named directly.
    EXPECT_FALSE(MayWriteThrough(link));
    EXPECT_TRUE(MayWriteThrough(target));

    // The user's own link to that link is no way round it.
    const QString own = dir.file(QStringLiteral("own.ini"));
    // own.ini leads to events.ini and that to elsewhere.ini. The first link is the user's own, so
    // looking at it alone would let the write pass; the second must be checked too.
    ASSERT_TRUE(QFile::link(link, own));
    EXPECT_FALSE(SaveFile(own, "planted"));
    EXPECT_FALSE(MayWriteThrough(own));
    EXPECT_FALSE(AppendToFile(own, "planted", &error));
    EXPECT_EQ(error, QStringLiteral("a symbolic link owned by another user"));
    EXPECT_EQ(dir.read(QStringLiteral("elsewhere.ini")), "new");
}

// A rename puts a regular file in place of whatever stood there: a device node, a FIFO or a
// folder stays as it is and the save fails, also when one is put there during the save.
TEST_F(FileSave, NothingButARegularFileIsRenamedOver)
{
    const QString fifo = dir.file(QStringLiteral("events.ini"));
    ASSERT_TRUE(MakeFifo(fifo));
    QDir(dir.path()).mkdir(QStringLiteral("notes.ini"));
    struct Case {
        QString path;
        mode_t type;
        const char *error;
    };
    // Type and error text for each kind of node; the type is compared again after the save to show
    // that the node was left alone.
    std::vector<Case> cases = {{fifo, S_IFIFO, "not a regular file but a FIFO"},
        {dir.file(QStringLiteral("notes.ini")), S_IFDIR, "not a regular file but a folder"}};
    // A node of the temporary folder's own, like /dev/full: nothing real is at stake.
    const QString device = dir.file(QStringLiteral("full"));
    // Making a device node needs privileges; where it fails the case is left out, and the listing
    // at the end allows for that.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0)
        cases.push_back({device, S_IFCHR, "not a regular file but a character device"});
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        QString error;
        EXPECT_FALSE(SaveFile(c.path, "new", &error, {.backup = true}));
        EXPECT_EQ(error, QLatin1String(c.error));
        EXPECT_EQ(typeOf(c.path), c.type);
    }

    const QString file = dir.file(QStringLiteral("todolist.ini"));
    dir.write(QStringLiteral("todolist.ini"), kOld);
    // The maker runs while the save is under way, so the FIFO appears after any check made at the
    // start. It returns true, so the failure has to come from the save's own look before the
    // rename.
    const auto swapForFifo = [&](const SaveWrite &write, QString *) {
        QFile::remove(file);
        return MakeFifo(file) && write("new");
    };
    QString error;
    EXPECT_FALSE(SaveFileInPieces(file, swapForFifo, &error));
    EXPECT_EQ(error, QStringLiteral("not a regular file but a FIFO"));
    EXPECT_EQ(typeOf(file), mode_t(S_IFIFO));

    // A FIFO where the backup goes is left, the save itself done.
    const QString contacts = dir.file(QStringLiteral("contacts.ini"));
    dir.write(QStringLiteral("contacts.ini"), kOld);
    ASSERT_TRUE(MakeFifo(contacts + QStringLiteral(".bak")));
    // A backup that cannot be made does not fail the save.
    EXPECT_TRUE(SaveFile(contacts, "new", nullptr, {.backup = true}));
    EXPECT_EQ(dir.read(QStringLiteral("contacts.ini")), "new");
    EXPECT_EQ(typeOf(contacts + QStringLiteral(".bak")), mode_t(S_IFIFO));

    QStringList expected = {QStringLiteral("contacts.ini"), QStringLiteral("contacts.ini.bak"),
        QStringLiteral("events.ini"), QStringLiteral("notes.ini"), QStringLiteral("todolist.ini")};
    // Three cases mean that mknod worked and its node is in the folder.
    if (cases.size() == 3)
        expected << QStringLiteral("full");
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected); // no temporary left
}

// An output named on a command line may be a pipe or a device: it takes the bytes in place.
TEST_F(FileSave, CommandOutputsToADeviceOrAFifoAreWrittenInPlace)
{
    // The same calls as for an ordinary file; inPlaceForSpecial is what turns the refusal of the
    // previous test into a write.
    const SaveOptions output {.privateFile = false, .inPlaceForSpecial = true};
    const QString fifo = dir.file(QStringLiteral("pipe"));
    ASSERT_TRUE(MakeFifo(fifo));
    // Opening a FIFO for writing waits, or fails when non-blocking, while nobody reads, so the
    // reader has to come first.
    FifoReader reader(fifo);
    const auto pieces = [](const SaveWrite &write, QString *) { return write("one ") && write("two"); };
    QString error;
    EXPECT_TRUE(SaveFileInPieces(fifo, pieces, &error, output)) << qPrintable(error);
    EXPECT_EQ(reader.bytes(), QByteArray("one two"));
    EXPECT_EQ(typeOf(fifo), mode_t(S_IFIFO));

    const QString null = dir.file(QStringLiteral("null"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), null));
    EXPECT_TRUE(SaveFile(null, "gone", &error, output)) << qPrintable(error);
    // Neither the device nor the link to it was replaced by a regular file.
    EXPECT_EQ(typeOf(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
    EXPECT_EQ(typeOf(null), mode_t(S_IFLNK));
    EXPECT_EQ(entries(dir.path()), QStringList({QStringLiteral("null"), QStringLiteral("pipe")}));
}

// A data file is read only when it is a regular file within its limit: a FIFO, /dev/zero or a
// folder in its place fails at once with the reason, without waiting or reading.
TEST_F(FileSave, DataFilesAreReadOnlyWhenRegularAndWithinTheirLimit)
{
    ASSERT_TRUE(MakeFifo(dir.file(QStringLiteral("fifo"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file(QStringLiteral("zero"))));
    dir.write(QStringLiteral("small"), "abc");
    dir.write(QStringLiteral("large"), QByteArray(2000, 'x'));
    QFile sparse(dir.file(QStringLiteral("sparse")));
    // resize sets the length without writing data, so the file counts as 3 MB but takes hardly any
    // disk space.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(3 << 20));
    sparse.close();
    // The limit is inclusive: 3 bytes pass a limit of 3, while 2000 bytes fail one of 1999. The
    // message gives the limit in whole units rounded down, so 1999 reads as 1 KB and 2 << 20 as 2
    // MB.
    const struct {
        const char *name;
        qint64 limit;
        bool read;
        const char *error;
    } cases[] = {
        {"small", 3, true, ""},
        {"fifo", 1 << 20, false, "not a regular file but a FIFO"},
        {"zero", 1 << 20, false, "not a regular file but a character device"},
        {".", 1 << 20, false, "not a regular file but a folder"},
        {"large", 1999, false, "larger than the limit of 1 KB"},
        {"sparse", 2 << 20, false, "larger than the limit of 2 MB"},
        {"missing", 10, false, "No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        // A plain open of a FIFO waits for a writer and /dev/zero has no end, so a missing check
        // would hang here rather than give a wrong answer.
        EXPECT_TRUE(ReturnsPromptly([&] {
            QByteArray bytes;
            QString error;
            bool missing = false;
            const bool read = ReadDataFile(path, c.limit, &bytes, &error, &missing);
            // Must accept and refuse the same files as ReadDataFile; a descriptor it returns is
            // the caller's to close.
            const int fd = OpenDataFile(path, c.limit);
            if (fd >= 0)
                ::close(fd);
            // missing is set for a file that does not exist and for no other failure; the bytes
            // count only after a successful read.
            const bool expected = read == c.read && (fd >= 0) == c.read && error == QLatin1String(c.error)
                && missing == (QByteArray(c.name) == "missing") && (!read || bytes == "abc");
            if (!expected)
                std::fprintf(stderr, "read %d, error \"%s\"\n", int(read), qPrintable(error));
            return expected;
        }));
    }
}

// The log is appended to only when it is a regular file; a new one is the owner's alone.
TEST_F(FileSave, AppendsOnlyToARegularFile)
{
    const QString log = dir.file(QStringLiteral("ztremind.log"));
    // The first call creates the file, the second must add to it.
    ASSERT_TRUE(AppendToFile(log, "one\n"));
    ASSERT_TRUE(AppendToFile(log, "two\n"));
    EXPECT_EQ(dir.read(QStringLiteral("ztremind.log")), "one\ntwo\n");
    EXPECT_EQ(modeOf(log), 0600u);

    const QString fifo = dir.file(QStringLiteral("fifo"));
    ASSERT_TRUE(MakeFifo(fifo));
    FifoReader reader(fifo); // with a reader an open would not even fail
    EXPECT_TRUE(ReturnsPromptly([&] {
        QString error;
        return !AppendToFile(fifo, "line\n", &error)
            && error == QLatin1String("not a regular file but a FIFO");
    }));
    // The refusal came before a single byte went into the FIFO.
    EXPECT_EQ(reader.bytes(), QByteArray());
}

TEST_F(FileSave, FirstSaveOfARunKeepsTheOldVersion)
{
    const QString path = dir.file(QStringLiteral("contacts.ini"));
    ASSERT_TRUE(SaveFile(path, "first", nullptr, {.backup = true})); // nothing to keep yet
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));

    ResetSaveBackups(); // the next run
    // The first save of the new run moves "first" into the backup. The next one leaves that alone,
    // so the backup holds the version from before the run and not "second".
    ASSERT_TRUE(SaveFile(path, "second", nullptr, {.backup = true}));
    ASSERT_TRUE(SaveFile(path, "third", nullptr, {.backup = true}));
    EXPECT_EQ(dir.read(QStringLiteral("contacts.ini.bak")), "first");
    EXPECT_EQ(dir.read(QStringLiteral("contacts.ini")), "third");

    const QString other = dir.file(QStringLiteral("out.txt"));
    // Without the backup option even a second save leaves no .bak.
    ASSERT_TRUE(SaveFile(other, "a"));
    ASSERT_TRUE(SaveFile(other, "b"));
    EXPECT_FALSE(QFile::exists(other + QStringLiteral(".bak")));
}

TEST_F(FileSave, LeftoversOfInterruptedSavesGoAtStart)
{
    // A leftover is a listed name, a dot and six letters or digits. Of the kept ones, Ab3dE is one
    // too short, Ab3dE9x one too long, Ab-dE9 has a hyphen, and other.txt is not in the list
    // passed below.
    const QStringList ours = {QStringLiteral("events.ini.Ab3dE9"), QStringLiteral("config.ini.zzzzzz")};
    const QStringList kept = {QStringLiteral("events.ini"), QStringLiteral("events.ini.bak"),
        QStringLiteral("events.ini.Ab3dE"), QStringLiteral("events.ini.Ab3dE9x"),
        QStringLiteral("other.txt.Ab3dE9"), QStringLiteral("events.ini.Ab-dE9")};
    for (const QString &name : ours + kept)
        dir.write(name, "x");
    QDir(dir.path()).mkdir(QStringLiteral("notes.ini.Zz9Zz9")); // not a file: not ours

    // The result is the number of files removed, the two in ours; the folder fits the pattern but
    // is not counted.
    EXPECT_EQ(RemoveSaveLeftovers(dir.path(),
                  {QStringLiteral("events.ini"), QStringLiteral("config.ini"), QStringLiteral("notes.ini")}),
        2);
    QStringList expected = kept + QStringList {QStringLiteral("notes.ini.Zz9Zz9")};
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
}

} // namespace
} // namespace zt::test
