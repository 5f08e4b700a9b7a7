// Runs the built zentick-tool (beside this test binary) with good input, a missing file or
// folder, and bad arguments for every subcommand, and checks the exit codes.
#include "support/App.h"
#include "support/FakeModem.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The code stays -1 unless the tool exits normally, so a failed start, a timeout or a crash can
// match neither the 0 nor the 2 the tests expect.
struct Outcome {
    int code = -1;
    QString out, err;
};

// The application object has to exist before its folder can be asked for, hence the call to app()
// here. As a default argument of runTool this is evaluated anew at each call that names no
// program.
QString toolPath()
{
    return QDir(zt::test::app().applicationDirPath()).filePath(QStringLiteral("zentick-tool"));
}

// The event loop keeps running meanwhile, so an in-process server can answer the tool.
// `bounded` gives the tool 20 s instead of 60 and, where no sanitiser reserves address space,
// no more than 4 GB of it: a tool reading /dev/zero without end fails the test, not the machine.
Outcome runTool(const QStringList &args, const QString &dir, const QProcessEnvironment &env = {},
    const QString &program = toolPath(), bool bounded = false)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // An empty environment means the tool inherits the test's own. A given one replaces it whole,
    // which is why callers start from systemEnvironment() and insert into that.
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
#if !defined(__SANITIZE_ADDRESS__)
    // The modifier runs in the child between fork and exec, so the limit binds the tool and leaves
    // the test process alone. The cast comes before the shift because 4 << 30 does not fit in an
    // int.
    if (bounded)
        p.setChildProcessModifier([] {
            rlimit memory {};
            memory.rlim_cur = memory.rlim_max = rlim_t(4) << 30;
            ::setrlimit(RLIMIT_AS, &memory);
        });
#endif
    p.start(program, args);
    Outcome r;
    if (!p.waitForStarted(10000))
        return r;
    QElapsedTimer waited;
    waited.start();
    // Waiting in slices of 10 ms lets processEvents run in between. That is where TimeServer
    // accepts and answers; one long wait would block it, and timeget would get no reply.
    while (!p.waitForFinished(10) && waited.elapsed() < (bounded ? 20000 : 60000))
        QCoreApplication::processEvents();
    // The state tells a timeout from an end, not the result of the wait, since waitForFinished
    // also returns false for a process that has already ended.
    if (p.state() != QProcess::NotRunning) {
        // A tool killed here keeps the code -1, and whatever it printed is dropped, so the caller
        // sees a plain mismatch.
        p.kill();
        p.waitForFinished();
        return r;
    }
    // exitCode() means nothing after a crash, so a tool ended by a signal is reported as -1 too.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// An RFC 868 time server on 127.0.0.1 that tells the current time to every caller.
class TimeServer {
public:
    TimeServer()
    {
        // No port is given, so the system picks a free one. port() reads it back, and test runs
        // side by side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting callers, so the queue is
            // emptied each time.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // The protocol counts seconds from 1900, Unix time from 1970. The 70 years between
                // hold 17 leap days: 25567 days of 86400 s are 2208988800 s. The sum is made in 64
                // bits and then cut to the 32 that are sent.
                const quint32 since1900 = quint32(QDateTime::currentSecsSinceEpoch() + 2208988800LL);
                char bytes[4];
                // The protocol wants the most significant byte first, whatever the order of the
                // host.
                qToBigEndian(since1900, bytes);
                s->write(bytes, 4);
                // The four bytes still waiting in the buffer are sent before the socket closes,
                // and the close marks the end of the answer for the caller.
                s->disconnectFromHost();
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString port() const { return QString::number(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

// A port on 127.0.0.1 where nothing listens.
QString closedPort()
{
    // Listening makes the system hand out a port that is free. The number is read before the
    // server is destroyed on return, which closes the port again, so a connection to it is
    // refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return QString::number(s.serverPort());
}

// A fixed moment keeps these runs independent of the clock, and the 29th of February makes them
// pass through a leap day.
const QString kAt = QStringLiteral("2020-02-29 12:30:00");

// One row of the table. File names in the arguments are relative to the temporary folder, which is
// the tool's working directory. The name labels failures and is compared with what --help lists;
// two rows may share one, as the two for events do.
struct Subcommand {
    const char *name;
    QStringList good, missing, bad; // missing is empty for a subcommand that reads no file
    QStringList prepare = {}; // run first, with success
};

} // namespace

// Each test gets its own folder and time server, so files left by one test cannot help or spoil
// another.
class ZentickTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the built program every run would fail with -1. Stopping here names the path
        // that was expected instead.
        ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << toolPath().toStdString();
        // The rows of the table lean on these three files: config.ini makes the folder a data
        // folder, the empty events.ini is valid input without events, and text.txt is what the lzw
        // and passlist rows compress.
        data.write(QStringLiteral("config.ini"), "[CONFIGURATION]\r\nTheme=default\r\n");
        data.write(QStringLiteral("events.ini"), "");
        data.write(QStringLiteral("text.txt"), "one line of text\n");
    }

    // Built anew at each call, because the rows hold this test's folder and ports. A row may rely
    // only on SetUp's files and on its own prepare step: lzw first compresses text.txt to
    // text.lzw, then expands that to back.txt, and passlist likewise makes list.ztf before
    // checking it. For timeget, the missing case is a port without a listener.
    std::vector<Subcommand> table() const
    {
        const QString theme = QStringLiteral(ZT_SOURCE_DIR "/themes/default.ztth");
        const QString d = data.path();
        return {
            {"--version", {"--version"}, {}, {"--versions"}},
            {"settings", {"settings", "--dir", d}, {"settings", "--dir", "nothere"}, {"settings", "--bogus"}},
            {"escape", {"escape", "a=b"}, {}, {"escape", "a", "b"}},
            {"unescape", {"unescape", "a\\nb"}, {}, {"unescape"}},
            {"pattern", {"pattern", "--days", "1,3", "3"}, {}, {"pattern", "--days", "x", "y"}},
            {"due", {"due", "events.ini", "--at", kAt}, {"due", "nothere.ini", "--at", kAt},
                {"due", "events.ini"}},
            {"simulate", {"simulate", "events.ini", "--from", kAt, "--seconds", "2"},
                {"simulate", "nothere.ini", "--from", kAt, "--seconds", "2"}, {"simulate", "events.ini"}},
            {"events", {"events", "list", "--dir", d}, {"events", "list", "--dir", "nothere"},
                {"events", "bogus"}},
            {"events", {"events", "next", "events.ini", "--from", kAt}, {"events", "next", "nothere.ini"},
                {"events", "next", "events.ini", "--from", "noon"}},
            {"lzw", {"lzw", "expand", "text.lzw", "back.txt"}, {"lzw", "expand", "nothere", "back.txt"},
                {"lzw", "squash", "text.txt", "x"}, {"lzw", "compress", "text.txt", "text.lzw"}},
            {"format", {"format", "hh:nn", "--at", kAt}, {}, {"format", "x", "--at", "noon"}},
            {"render", {"render", theme, "face.png", "--at", kAt},
                {"render", "nothere.ztth", "face.png", "--at", kAt}, {"render", theme, "face.png"}},
            {"theme-gen", {"theme-gen", "themes"}, {}, {"theme-gen"}},
            {"slots", {"slots", "--screen", "1024x768", "--slot", "0", "--sizes", "100x50"}, {},
                {"slots", "--screen", "x"}},
            {"moon", {"moon", "--at", kAt}, {}, {"moon", "--at", "noon"}},
            {"calendar", {"calendar", "--year", "2020", "--month", "2"}, {},
                {"calendar", "--year", "2020", "--month", "13"}},
            {"sysinfo", {"sysinfo"}, {}, {"sysinfo", "extra"}},
            {"timeget", {"timeget", "127.0.0.1", "--port", server.port(), "--timeout", "10"},
                {"timeget", "127.0.0.1", "--port", closedPort(), "--timeout", "10"}, {"timeget"}},
            {"todo", {"todo", "list", "--dir", d}, {"todo", "list", "--dir", "nothere"}, {"todo"}},
            {"themes", {"themes", "list", "--dir", d}, {"themes", "list", "--dir", "nothere"},
                {"themes", "list", "extra"}},
            {"birthdays", {"birthdays", "--dir", d, "--today", "2020-01-01"},
                {"birthdays", "--dir", "nothere"}, {"birthdays", "--dir", d, "--today", "someday"}},
            {"passlist", {"passlist", "check", "list.ztf"}, {"passlist", "check", "nothere"}, {"passlist"},
                {"lzw", "compress", "text.txt", "list.ztf"}},
            {"datediff", {"datediff", kAt, kAt}, {}, {"datediff", kAt, "noon"}},
            {"lines", {"lines", "--dir", d, "--port", "/nonexistent/tty"}, {"lines", "--dir", "nothere"},
                {"lines", "--bogus"}},
            {"dateadd", {"dateadd", kAt, "--months", "1"}, {},
                {"dateadd", kAt, "--weeks", "1", "--days", "2"}},
        };
    }

    QApplication &app = zt::test::app(); // before the server, which needs its event loop
    zt::test::TempDir data;
    TimeServer server;
};

TEST_F(ZentickTool, EverySubcommandExitsZeroOnGoodInputAndTwoOnAMissingFileOrBadArguments)
{
    const QString d = data.path();
    for (const Subcommand &c : table()) {
        SCOPED_TRACE(c.name);
        if (!c.prepare.isEmpty()) {
            // A failed preparation ends the test, since the row's good arguments would then fail
            // for want of their input file.
            ASSERT_EQ(runTool(c.prepare, d).code, 0);
        }
        const Outcome good = runTool(c.good, d);
        EXPECT_EQ(good.code, 0) << good.err.toStdString();
        for (const QStringList &args : {c.missing, c.bad}) {
            // An empty list means the row has no such case. Run as it is, it would start the tool
            // without arguments, which is a different test.
            if (args.isEmpty())
                continue;
            const Outcome r = runTool(args, d);
            EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
            // The prefix shows that the tool itself reported the error, where the exit code alone
            // would not tell.
            EXPECT_TRUE(r.err.startsWith(QLatin1String("zentick-tool: "))) << r.err.toStdString();
        }
    }
    // The exit codes say nothing about the files written, so the results of two rows are looked
    // at: render must have left a picture that is not empty, and the lzw row must give back
    // text.txt byte for byte after compressing and expanding.
    EXPECT_TRUE(QFileInfo(data.file(QStringLiteral("face.png"))).size() > 0);
    EXPECT_EQ(data.read(QStringLiteral("back.txt")), QByteArray("one line of text\n"));
}

// Only the commands that draw build a GUI application; the others run even where no Qt
// platform can be loaded.
TEST_F(ZentickTool, CommandsThatDoNotDrawNeedNoQtPlatform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No platform plugin has this name, so a command that built a GUI application would abort, and
    // its outcome would be -1 instead of 0.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuch"));
    // A new command that draws has to be added here, or the test will run it without a platform.
    // The names must match those in the table.
    const QSet<QString> drawing {
        QStringLiteral("format"), QStringLiteral("render"), QStringLiteral("theme-gen")};
    for (const Subcommand &c : table()) {
        if (drawing.contains(QLatin1String(c.name)))
            continue;
        SCOPED_TRACE(c.name);
        if (!c.prepare.isEmpty()) {
            ASSERT_EQ(runTool(c.prepare, data.path(), env).code, 0);
        }
        const Outcome r = runTool(c.good, data.path(), env);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
}

// The compressed form ends a text at its first NUL byte: binary input, which would come back
// cut short, is refused with the place of that byte, and nothing is written.
TEST_F(ZentickTool, LzwRefusesInputHoldingANulByte)
{
    struct Case {
        QByteArray bytes;
        qint64 offset;
    };
    // The last case puts the NUL after 300000 bytes, so the offset reported must count from the
    // start of the file and not from the start of a block.
    const QByteArray text(300000, 'x'); // several blocks of reading
    // The lengths are given because a QByteArray made from a plain literal stops at its first NUL.
    // The second case holds NULs at 2 and 4, and the first of them is the one to be named.
    for (const Case &c : {Case {QByteArray("\0abc", 4), 0}, Case {QByteArray("ab\0c\0", 5), 2},
             Case {text + '\0' + text, text.size()}}) {
        SCOPED_TRACE(c.offset);
        data.write(QStringLiteral("in.bin"), c.bytes);
        const Outcome r = runTool({"lzw", "compress", "in.bin", "out.lzw"}, data.path());
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err,
            QStringLiteral(
                "zentick-tool: lzw: in.bin holds a NUL byte at offset %1; the compressed form keeps "
                "text only\n")
                .arg(c.offset));
        // A partial output file would look like a result, so a refusal must leave none behind.
        EXPECT_FALSE(QFileInfo::exists(data.file(QStringLiteral("out.lzw"))));
    }
}

// A FIFO or /dev/zero as a command's input is refused at once, unread; a FIFO or a device as
// its output takes the bytes in place and stays what it is, as with other tools.
TEST_F(ZentickTool, SpecialFilesAsInputAndOutput)
{
    const QString d = data.path();
    ASSERT_TRUE(zt::test::MakeFifo(data.file(QStringLiteral("fifo"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), data.file(QStringLiteral("zero"))));
    // Opening a FIFO that has no writer blocks, and /dev/zero never ends, so the runs are bounded:
    // a tool that tried to read either would hit a limit and not return 2.
    for (const QStringList &args :
        {QStringList {"lzw", "compress", "fifo", "out.lzw"}, {"lzw", "expand", "zero", "out.lzw"},
            {"passlist", "check", "fifo"}, {"passlist", "check", "zero"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Outcome r = runTool(args, d, {}, toolPath(), true);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(": not a regular file but a "))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(data.file(QStringLiteral("out.lzw"))));
    }

    ASSERT_EQ(runTool({"lzw", "compress", "text.txt", "text.lzw"}, d).code, 0);
    // The same text compressed into a regular file gives the bytes that must come out of the FIFO.
    const QByteArray compressed = data.read(QStringLiteral("text.lzw"));
    // Opening a FIFO for writing waits until someone opens it for reading, so the reader is set up
    // before the tool starts.
    zt::test::FifoReader reader(data.file(QStringLiteral("fifo")));
    Outcome r = runTool({"lzw", "compress", "text.txt", "fifo"}, d, {}, toolPath(), true);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(reader.bytes(), compressed);
    struct stat st { };
    // lstat looks at the path itself. A tool that wrote a temporary file and renamed it over its
    // output would have left a regular file here.
    EXPECT_TRUE(::lstat(QFile::encodeName(data.file(QStringLiteral("fifo"))).constData(), &st) == 0
        && S_ISFIFO(st.st_mode));

    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), data.file(QStringLiteral("null"))));
    r = runTool({"lzw", "compress", "text.txt", "null"}, d, {}, toolPath(), true);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The output name is a link, so the device behind it is checked: it must still be a character
    // device and not have been replaced by a file.
    EXPECT_TRUE(::stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode));
}

// zentick-tool runs --version, lzw, slots, moon and calendar itself and hands every other
// command, --help included, to zentick-tool-full beside it: a copy standing alone still runs its
// own and names the program it could not run for the others.
TEST_F(ZentickTool, ACopyWithoutTheFullToolRunsItsOwnCommandsAndNamesWhatIsMissing)
{
    const QString alone = data.file(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    const QString copy = alone + QStringLiteral("/zentick-tool");
    ASSERT_TRUE(QFile::copy(toolPath(), copy));
    const QString d = data.path();
    // The order matters: expand reads the text.lzw that the compress run before it has written.
    for (const QStringList &args : {QStringList {"--version"}, {"lzw", "compress", "text.txt", "text.lzw"},
             {"lzw", "expand", "text.lzw", "back.txt"},
             {"slots", "--screen", "1024x768", "--slot", "0", "--sizes", "100x50"}, {"moon", "--at", kAt},
             {"calendar", "--year", "2020", "--month", "2"}}) {
        const Outcome r = runTool(args, d, {}, copy);
        EXPECT_EQ(r.code, 0) << args.join(u' ').toStdString() << r.err.toStdString();
    }
    EXPECT_EQ(data.read(QStringLiteral("back.txt")), QByteArray("one line of text\n"));
    // No arguments at all and an unknown word are handed on as well, so they too end in the
    // message about the full tool and not in one about usage.
    for (const QStringList &args : {QStringList {}, {"--help"}, {"escape", "x"}, {"sysinfo"}, {"bogus"}}) {
        const Outcome r = runTool(args, d, {}, copy);
        EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
        // The tool names its folder with links resolved, and the temporary folder may be reached
        // through one, so the expected path is made canonical.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("zentick-tool: cannot run %1/zentick-tool-full: ")
                                         .arg(QDir(alone).canonicalPath())))
            << r.err.toStdString();
    }
}

// The serial modems come from the service module beside the full tool: a copy without it says
// so, with the loader's warning, and lists nothing.
TEST_F(ZentickTool, LinesWithoutTheServiceModuleNameWhatIsMissing)
{
    // An installed module would be found even though the copy has none beside it, and the messages
    // expected below would not appear.
    if (QFile::exists(QStringLiteral(ZT_SERVICES_DIR "/zentick-services.so")))
        GTEST_SKIP() << "an installed service module would be loaded";
    const QString alone = data.file(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    const QString copy = alone + QStringLiteral("/zentick-tool-full");
    // Only the full tool is copied and it is started directly, so the small program that hands
    // commands on plays no part here.
    ASSERT_TRUE(QFile::copy(toolPath() + QStringLiteral("-full"), copy));
    const Outcome r = runTool({QStringLiteral("lines"), QStringLiteral("--dir"), data.path(),
                                  QStringLiteral("--port"), QStringLiteral("/dev/null")},
        data.path(), {}, copy);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("serial modems are not available: zentick-services.so was not found")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("serial modems are not available without zentick-services.so")))
        << r.err.toStdString();
}

// A new subcommand needs its row above: every one that --help lists is in the table. The help
// stands in for a manual page, so each subcommand comes with what it does and prints, and the
// data folder, the exit codes and the environment are told.
TEST_F(ZentickTool, HelpDescribesExactlyTheSubcommandsTheTableCovers)
{
    const Outcome help = runTool({QStringLiteral("--help")}, data.path());
    ASSERT_EQ(help.code, 0);
    const QStringList lines = help.out.split(u'\n');
    QSet<QString> listed;
    // Exactly two spaces and then a word mark a usage line. A description is indented by six, so
    // its third character is a space and it does not match.
    static const QRegularExpression usage(QStringLiteral("^  (\\S+)"));
    // Without the heading, indexOf gives -1, i starts at 0 and the loop does not run; the
    // comparison of the sets then fails. The first blank line ends the list, and so does the end
    // of the text, because value() returns an empty string beyond it.
    for (qsizetype i = lines.indexOf(QStringLiteral("Commands:")) + 1; i > 0 && !lines.value(i).isEmpty();
         ++i) {
        const auto m = usage.match(lines[i]);
        if (!m.hasMatch())
            continue;
        // A set takes a command with several usage lines once, just as it takes the two events
        // rows of the table once.
        listed << m.captured(1);
        // The line right after a usage line must be its description, so two usage lines in a row
        // fail.
        EXPECT_TRUE(lines.value(i + 1).startsWith(QLatin1String("      "))) << lines[i].toStdString();
    }
    for (const char *section : {"Data folder:", "Exit status:", "Environment:"})
        EXPECT_TRUE(lines.contains(QLatin1String(section))) << section;
    QSet<QString> covered;
    for (const Subcommand &c : table())
        covered << QString::fromLatin1(c.name);
    // The table runs --version like a subcommand, but it is an option and not expected among the
    // commands.
    covered.remove(QStringLiteral("--version"));
    // Equality works both ways: it catches a listed command without a row and a row whose command
    // the help leaves out.
    EXPECT_EQ(listed, covered);

    const Outcome none = runTool({}, data.path());
    EXPECT_EQ(none.code, 2);
    const Outcome unknown = runTool({QStringLiteral("nosuch")}, data.path());
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("unknown command 'nosuch'")));
}

// The shipped themes are what the generator writes today, byte for byte.
TEST_F(ZentickTool, ThemeGenWritesTheShippedThemes)
{
    ASSERT_EQ(runTool({QStringLiteral("theme-gen"), QStringLiteral("themes")}, data.path()).code, 0);
    const QDir shipped(QStringLiteral(ZT_SOURCE_DIR "/themes"));
    const QDir written(data.file(QStringLiteral("themes")));
    const QStringList names = written.entryList(QDir::Files);
    // Both folders list their files in the same sort order, so this also catches a shipped file
    // that the generator no longer writes, which the loop over the written names would pass by.
    EXPECT_EQ(shipped.entryList(QDir::Files), names);
    for (const QString &name : names) {
        QFile a(shipped.filePath(name)), b(written.filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name.toStdString();
        // Comparing inside EXPECT_TRUE keeps a mismatch down to the file's name, where EXPECT_EQ
        // would print both contents.
        EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString() << " differs from theme-gen's";
    }
}

// The themes of the folder the settings name, with the page's size texts; the shipped ones
// beside the tool come after in name order, except where the user has a theme of that name.
TEST_F(ZentickTool, ThemesListsTheUsersAndTheShippedThemes)
{
    // This replaces the config.ini of SetUp. The folder name is relative and is found inside the
    // data folder.
    data.write(QStringLiteral("config.ini"), "[CONFIGURATION]\r\nFolderThemes=mine\r\n");
    QDir(data.path()).mkpath(QStringLiteral("mine"));
    // 1023 bytes is the largest size below 1024 and is still shown in bytes. The 1536 bytes of the
    // next theme are 1.5 times 1024 and are shown as 2 Kb.
    data.write(QStringLiteral("mine/default.ztth"), QByteArray(1023, 'x'));
    data.write(QStringLiteral("mine/zz top.ztth"), QByteArray(1536, 'x'));
    data.write(QStringLiteral("mine/readme.txt"), "not a theme");
    const Outcome r = runTool({"themes", "list", "--dir", data.path()}, data.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList lines = r.out.split(u'\n');
    // The output ends with a newline, so the split leaves an empty last part. It is taken off here
    // because the line pattern below would reject it.
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_TRUE(lines.contains(QStringLiteral("default\t1023 b")));
    EXPECT_TRUE(lines.contains(QStringLiteral("zz top\t2 Kb")));
    static const QRegularExpression line(QStringLiteral("^[^\t]+\t\\d+ (b|Kb|Mb)$"));
    QStringList names;
    for (const QString &l : lines) {
        EXPECT_TRUE(line.match(l).hasMatch()) << l.toStdString();
        names << l.section(u'\t', 0, 0);
    }
    // A default theme is shipped too. One entry here, together with the 1023 b line above, shows
    // that the user's theme has taken its place.
    EXPECT_EQ(names.count(QStringLiteral("default")), 1);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The order is checked over the whole list, with letter case ignored.
    EXPECT_EQ(names, sorted);
}

// The Information list as the dates difference window fills it, and Date 2 of its two
// "Calculation" commands.
TEST_F(ZentickTool, DatesDifferenceAndSumPrintWhatTheWindowShows)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The expected text holds English names and the American date and time forms, so the locale is
    // fixed for the tool.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    const Outcome diff
        = runTool({"datediff", "2020-01-31 10:00:00", "2020-03-01 09:30:15"}, data.path(), env);
    EXPECT_EQ(diff.code, 0) << diff.err.toStdString();
    // Days goes by the dates alone, 30 from January 31 to March 1, and 4 whole weeks fit in that.
    // Hours, minutes and seconds go by the time elapsed: 29 days 23:30:15 make 719 h, 43170 min or
    // 2590215 s. The last line matches the clock fields taken one by one, 10 and 9, 0 and 30, 0
    // and 15, not the 29 min 45 s between the two clock times.
    EXPECT_EQ(diff.out,
        QStringLiteral("Date 1  ( Friday , January )\t1/31/20 10:00:00 AM\n"
                       "Date 2  ( Sunday , March )\t3/1/20 9:30:15 AM\n"
                       "\t\n"
                       "Total:\t\n"
                       "Years ( 2020 - 2020 )\t0\n"
                       "Months ( January - March )\t1\n"
                       "Weeks ( 5 - 9 ) \t4\n"
                       "Days ( 31 - 01 )\t30\n"
                       "Hours ( 10 - 09 )\t719\n"
                       "Minutes ( 00 - 30 )\t43170\n"
                       "Seconds ( 00 - 15 )\t2590215\n"
                       "\t\n"
                       "Time Difference:\t\n"
                       "1 months 1 days\t\n"
                       "1 hours 30 minutes 15 seconds\t\n"));

    struct Case {
        QStringList args;
        const char *out; // nullptr: refused
    };
    // A month added to January 31 ends on the last day of February, the 29th in 2024. In the
    // second case, either order of adding the second and the month gives March 1. Refused are a
    // result beyond the year 9999, an amount that is not whole, 10000 years, and a start date that
    // does not exist.
    const Case cases[] = {
        {{"dateadd", "2024-01-31 10:00:00", "--months", "1"}, "2024-02-29 10:00:00\n"},
        {{"dateadd", "2024-01-31 23:59:59", "--seconds", "1", "--months", "1"}, "2024-03-01 00:00:00\n"},
        {{"dateadd", "2024-05-10 12:00:00", "--years", "-3", "--days", "-1", "--hours", "2"},
            "2021-05-09 14:00:00\n"},
        {{"dateadd", "2024-01-31 10:00:00", "--weeks", "2"}, "2024-02-14 10:00:00\n"},
        {{"dateadd", "2024-01-31 10:00:00"}, "2024-01-31 10:00:00\n"},
        {{"dateadd", "9999-12-31 10:00:00", "--days", "1"}, nullptr},
        {{"dateadd", "2024-01-31 10:00:00", "--days", "1.5"}, nullptr},
        {{"dateadd", "2024-01-31 10:00:00", "--years", "10000"}, nullptr},
        {{"dateadd", "2024-02-30 10:00:00", "--days", "1"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome r = runTool(c.args, data.path(), env);
        EXPECT_EQ(r.code, c.out ? 0 : 2) << r.err.toStdString();
        // A refused sum must print nothing on standard output, so a script cannot take a half
        // result for a date.
        EXPECT_EQ(r.out, QString::fromLatin1(c.out ? c.out : ""));
    }
}

// Only the ports given are tried: a modem that answers is usable, a missing port is not.
TEST_F(ZentickTool, LinesListsTheLineDevicesAsTheEditorDoes)
{
    zt::test::FakeModem modem;
    ASSERT_TRUE(modem.ok());
    const Outcome r
        = runTool({QStringLiteral("lines"), QStringLiteral("--dir"), data.path(), QStringLiteral("--port"),
                      modem.port(), QStringLiteral("--port"), QStringLiteral("/nonexistent/tty")},
            data.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A port that cannot be used keeps its place and number in the list, and the exit code stays
    // 0.
    EXPECT_EQ(r.out, QStringLiteral("0\t%1\tusable\n1\tLine Unavailable\tunavailable\n").arg(modem.port()));
    // The command must have reached the modem, so "usable" rests on a real exchange and not just
    // on the port existing.
    EXPECT_TRUE(modem.received("ATX3"));
}

// One event due at 02:30 each day, allowed to run up to 45 minutes late, is taken through both
// clock changes and through two sleeps of the computer.
TEST_F(ZentickTool, SimulateShowsDaylightSavingAndLateRuns)
{
    data.write(QStringLiteral("events.ini"),
        "[Config]\r\ncount=1\r\n[Event0]\r\nName=daily\r\nActive=1\r\nDeleteAfter=0\r\nHour=2\r\nMinute="
        "30\r\n"
        "Second=0\r\nSIndex=3\r\nAIndex=2\r\nRun=1\r\nLateMinutes=45\r\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The time zone is fixed because the first two cases need the nights on which Berlin changes
    // its clocks.
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    struct Case {
        QStringList args;
        const char *out;
    };
    // In March 02:30 does not exist and the run comes at 03:00. In October the two hours hold
    // 02:30 twice, yet it runs once. A sleep is start:length in seconds: 600:2400 from 02:00 lasts
    // from 02:10 to 02:50, so the event is 20 minutes late and still runs. 5000:3600 from 01:00
    // lasts from 02:23:20 to 03:23:20, more than 53 minutes late, so only a notice comes.
    const Case cases[] = {
        {{"--from", "2026-03-29 01:59:00", "--seconds", "7200"}, "2026-03-29 03:00:00\t0\tdaily\n"},
        {{"--from", "2026-10-25 01:59:00", "--seconds", "7200"}, "2026-10-25 02:30:00\t0\tdaily\n"},
        {{"--from", "2026-05-01 02:00:00", "--seconds", "4000", "--sleep", "600:2400"},
            "2026-05-01 02:50:00\t0\tdaily\n"},
        {{"--from", "2026-05-01 01:00:00", "--seconds", "9000", "--sleep", "5000:3600"},
            "notice\t1 reminder was missed while the computer was asleep\n"},
    };
    for (const Case &c : cases) {
        const Outcome o = runTool(QStringList {"simulate", "events.ini"} + c.args, data.path(), env);
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_EQ(o.out, QString::fromLatin1(c.out) + QStringLiteral("final\t0\t1\t0\t0\n"))
            << c.args.join(u' ').toStdString();
    }
    // A sleep without its length is bad input and is refused.
    EXPECT_EQ(
        runTool({"simulate", "events.ini", "--from", "2026-05-01 01:00:00", "--seconds", "9", "--sleep", "5"},
            data.path())
            .code,
        2);
}

namespace {

// An events file of the given [EventN] bodies (';' between keys), active and not done when run unless
// the body says otherwise.
QByteArray eventsFile(std::initializer_list<const char *> bodies)
{
    // The count is taken from the list itself, so it always agrees with the numbered sections that
    // follow.
    QByteArray file = "[Config]\r\ncount=" + QByteArray::number(int(bodies.size())) + "\r\n";
    int n = 0;
    for (const char *body : bodies)
        file += "[Event" + QByteArray::number(n++) + "]\r\n" + QByteArray(body).replace(';', "\r\n")
            + "\r\nActive=1\r\nDeleteAfter=0\r\nAIndex=2\r\nRun=1\r\n"; // the first of a key counts
    return file;
}

} // namespace

TEST_F(ZentickTool, SimulateRunsAStartEventAtStartAndAtItsTimeEveryDay)
{
    data.write(QStringLiteral("events.ini"),
        eventsFile(
            {"Name=daily;StartType=1;SIndex=3;Hour=10;Minute=0;Second=0;DateStart=2030-01-01 00:00:00"}));
    // 86520 s are a day and two minutes, so the run ends at 10:01 on the next day and 10:00 is
    // passed twice. The first line is the run at the start itself, and the DateStart in 2030 holds
    // back none of the three.
    const Outcome o = runTool(
        {"simulate", "events.ini", "--from", "2026-05-01 09:59:00", "--seconds", "86520"}, data.path());
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_EQ(o.out,
        QStringLiteral("2026-05-01 09:59:00\t0\tdaily\n2026-05-01 10:00:00\t0\tdaily\n"
                       "2026-05-02 10:00:00\t0\tdaily\nfinal\t0\t1\t0\t0\n"));
}

// The next run of each event is the first run the tick makes in simulate.
TEST_F(ZentickTool, EventsNextPrintsTheFirstRunSimulateShows)
{
    // The order of the bodies gives each event its number, from 0 for "once" to 7 for "passed".
    // The check against simulate below relies on it, and on "leap day" being 4.
    data.write(QStringLiteral("events.ini"),
        eventsFile({"Name=once;Year=2026;Month=5;Day=1;Hour=10;Minute=0;Second=5",
            "Name=quarter;SIndex=1;Minute=*/15", "Name=begins;Second=*/30;DateStart=2026-05-01 10:01:10",
            "Name=even minutes;Second=0;Minute=*/2",
            "Name=leap day;SIndex=6;Month=2;Day=29;Hour=6;Minute=0;Second=0",
            "Name=used up;Deadline=1;FinishType=1;EffortAll=2;EffortWas=2", "Name=inactive;Active=0",
            "Name=passed;Year=2026;Month=4;Day=30;Hour=10;Minute=0;Second=0"}));
    const QString from = QStringLiteral("2026-05-01 09:59:50");
    const Outcome next = runTool({"events", "next", "events.ini", "--from", from}, data.path());
    ASSERT_EQ(next.code, 0) << next.err.toStdString();
    EXPECT_EQ(next.out,
        QStringLiteral(
            "once\t2026-05-01 10:00:05\nquarter\t2026-05-01 10:00:00\nbegins\t2026-05-01 10:01:30\n"
            "even minutes\t2026-05-01 10:00:00\nleap day\t2028-02-29 06:00:00\nused up\tnever\n"
            "inactive\tnever\npassed\tnever\n"));
    // The 300 s reach 10:04:50, well past 10:01:30, the latest of the near runs expected above.
    const Outcome sim = runTool({"simulate", "events.ini", "--from", from, "--seconds", "300"}, data.path());
    ASSERT_EQ(sim.code, 0) << sim.err.toStdString();
    QStringList first;
    // Each event starts out as "never", in the order of the file, and keeps that unless simulate
    // shows a run of it.
    for (const QString &line : next.out.split(u'\n', Qt::SkipEmptyParts))
        first << line.section(u'\t', 0, 0) + QStringLiteral("\tnever");
    for (const QString &line : sim.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        const int pos = f.value(1).toInt();
        // A run has three fields: time, number and name. The closing "final" line has more and is
        // passed over. "2026-05-01 10:00:00", 1, "quarter" turns entry 1 into the name followed by
        // the time; later runs of that event find no "never" left and change nothing.
        if (f.size() == 3 && first.value(pos).endsWith(QStringLiteral("never")))
            first[pos] = f[2] + u'\t' + f[0];
    }
    first[4] = QStringLiteral("leap day\t2028-02-29 06:00:00"); // beyond the simulated minutes
    // Splitting dropped the newline at the end, so it is put back before the two texts are
    // compared.
    EXPECT_EQ(first.join(u'\n') + u'\n', next.out);
}
