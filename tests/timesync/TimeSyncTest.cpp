/*
 * Tests the server list file and the whole synchronising run, from the chosen line of servers.dat
 * to the notices, the log and the clock. The list tests fix how lines are split and written back,
 * because the configured host is an index into those lines. The fixture holds the test data, a
 * notifier that collects titles and texts, and a clock setter that records. A test starts a
 * server, calls writeServers() with its port, runs SynchronizeTime() and then reads what was
 * collected.
 */
#include "timesync/TimeSync.h"
#include "TimeServers.h"
#include "core/Options.h"
#include "platform/Error.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace zt::test {
namespace {

using Behaviour = ScriptedTimeServer::Behaviour;

const QByteArray k2024 = QByteArray::fromHex("E93D27C0"); // 2024-01-01 12:00:00 UTC
// Notices carry the program's name before their title.
const QString kTitle = QStringLiteral("Zentick - Synchronize Time");
const QString kError = QStringLiteral("Zentick - Error");

// CR LF, a lone LF and a lone CR each end a line, and an end of line at the end of the file adds
// no further entry. Blanks around a name are kept.
TEST(ServerList, LoadsLinesAsThePlatformListDoes)
{
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}}, // an empty line is an entry
        {" a \r\n", {" a "}},
    };
    TempDir dir;
    for (const auto &c : cases) {
        dir.write(QStringLiteral("servers.dat"), c.bytes);
        EXPECT_EQ(LoadServerList(dir.file(QStringLiteral("servers.dat"))), c.lines) << c.bytes.constData();
    }
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(LoadServerList(dir.file(QStringLiteral("missing.dat"))).isEmpty());
}

TEST(ServerList, SavesWithWindowsLineEnds)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("servers.dat"));
    // The empty entry in the middle has to survive saving and loading; dropping it would move the
    // later servers to other indexes.
    const QStringList servers {"127.0.0.1", "", "time.example.org"};
    ASSERT_TRUE(SaveServerList(path, servers));
    EXPECT_EQ(dir.read(QStringLiteral("servers.dat")), QByteArray("127.0.0.1\r\n\r\ntime.example.org\r\n"));
    EXPECT_EQ(LoadServerList(path), servers);
}

// The recorder is a member, so it is in place for each test of the fixture and the system clock is
// not reached.
class SynchronizeTimeTest : public ::testing::Test {
protected:
    // Call this before SynchronizeTime(). timeHost counts lines from 0, and the port has to come
    // from a server that is already listening. TimeTOut is set to 1 to keep the wait for a silent
    // server short.
    void writeServers(const QByteArray &bytes, int timeHost, quint16 port)
    {
        data.dir().write(QStringLiteral("servers.dat"), bytes);
        Options().TimeHost = timeHost;
        Options().TimePort = port;
        Options().TimeTOut = 1;
    }

    TestData data;
    FakeNotifier notices;
    RecordingClockSetter setter;
};

TEST_F(SynchronizeTimeTest, MissingServerListIsOnlyLogged)
{
    SynchronizeTime();
    EXPECT_TRUE(notices.titles.isEmpty());
    EXPECT_TRUE(data.log().contains("File servers.dat not found!"));
}

TEST_F(SynchronizeTimeTest, TheChosenLineIsTheServer)
{
    const QDateTime moment = settableMoment();
    // The answer has to be a moment that the clock check accepts, or the second notice would
    // report an error.
    ScriptedTimeServer server(Behaviour::SendAndClose, answerFor(moment));
    // Index 1 means the second line. The lines around it hold addresses reserved for
    // documentation, so an index off by one would not reach the test server.
    writeServers("192.0.2.1\r\n127.0.0.1\r\n192.0.2.3\r\n", 1, server.port());
    SynchronizeTime();
    EXPECT_EQ(TimeServerName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server.connections(), 2); // one query to show, one to set
    ASSERT_EQ(setter.moments.size(), 1);
    EXPECT_EQ(setter.moments.first(), moment);
    // The first notice names the server and the second gives the outcome.
    EXPECT_EQ(notices.titles, QStringList({kTitle, kTitle}));
    ASSERT_EQ(notices.texts.size(), 2);
    EXPECT_EQ(notices.texts.at(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(
        notices.texts.at(1), QStringLiteral("127.0.0.1 : Ok! ") + NoticeDateTime(setter.moments.first()));
    EXPECT_TRUE(data.log().contains("Synchronize Time : 127.0.0.1 : Ok! "));
}

TEST_F(SynchronizeTimeTest, EmptyLineDoesNothing)
{
    ScriptedTimeServer server(Behaviour::SendAndClose, k2024);
    // Index 1 picks the empty second line. An empty entry ends the run quietly, unlike an index
    // past the list, which throws.
    writeServers("127.0.0.1\r\n\r\n", 1, server.port());
    SynchronizeTime();
    EXPECT_TRUE(notices.titles.isEmpty());
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(SynchronizeTimeTest, IndexPastTheListThrows)
{
    // The list has one entry, so 1 is the first index past its end. The Error reaches the caller
    // and no notice is shown before it.
    writeServers("127.0.0.1\r\n", 1, 37);
    EXPECT_THROW(SynchronizeTime(), Error);
    EXPECT_TRUE(notices.titles.isEmpty());
}

TEST_F(SynchronizeTimeTest, FailuresGiveNotices)
{
    const QByteArray tomorrow = answerFor(settableMoment());
    // A refused connection changes the title of the second notice to the error title and shows the
    // bare system message. When the server was reached but gave no usable time, or the clock could
    // not be set, the title stays the same and the text begins with the server's name. The first
    // notice appears in all five cases.
    const struct {
        const char *name;
        Behaviour behaviour; // ignored when refused
        QByteArray answer;
        bool refused;
        QString clockRefusal;
        QStringList titles;
        QString lastText; // the start of the last notice's text
    } cases[] = {
        {"silent server", Behaviour::NeverAnswer, tomorrow, false, {}, {kTitle, kTitle},
            "127.0.0.1 : Error "},
        {"server closes at once", Behaviour::CloseAtOnce, tomorrow, false, {}, {kTitle, kTitle},
            "127.0.0.1 : Error "},
        {"connection refused", Behaviour::NeverAnswer, tomorrow, true, {}, {kTitle, kError},
            "Connection refused"},
        {"clock not settable", Behaviour::SendAndClose, tomorrow, false, "needs administrator rights",
            {kTitle, kTitle}, "127.0.0.1 : Error needs administrator rights"},
        {"server answers 0", Behaviour::SendAndClose, QByteArray(4, '\0'), false, {}, {kTitle, kTitle},
            "127.0.0.1 : Error The clock was not set: the time server answered 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The notifier belongs to the fixture and is shared by the cases, so what the previous one
        // left must be cleared.
        notices.titles.clear();
        notices.texts.clear();
        setter.refusal = c.clockRefusal;
        ScriptedTimeServer server(c.behaviour, c.answer);
        // For the refused case the scripted server still exists, but the client is sent to a port
        // where nothing listens.
        writeServers("127.0.0.1", 0, c.refused ? closedPort() : server.port());
        SynchronizeTime();
        EXPECT_EQ(notices.titles, c.titles);
        ASSERT_FALSE(notices.texts.isEmpty());
        EXPECT_TRUE(notices.texts.last().startsWith(c.lastText)) << qPrintable(notices.texts.last());
        // The recorder is not cleared between cases, so a moment recorded by mistake in one of
        // them would also fail those after it.
        EXPECT_TRUE(setter.moments.isEmpty());
    }
}

TEST_F(SynchronizeTimeTest, RealTimeServer)
{
    if (!XinetdTimeServer::available())
        GTEST_SKIP() << "xinetd is not installed";
    XinetdTimeServer server;
    ASSERT_TRUE(server.isRunning());
    writeServers("127.0.0.1\r\n", 0, server.port());
    SynchronizeTime();
    // One moment is expected although the run queries the server twice, since the first query is
    // just for display.
    ASSERT_EQ(setter.moments.size(), 1);
    EXPECT_LE(qAbs(setter.moments.first().secsTo(QDateTime::currentDateTimeUtc())), 5);
    ASSERT_EQ(notices.texts.size(), 2);
    EXPECT_TRUE(notices.texts.last().startsWith(QStringLiteral("127.0.0.1 : Ok! ")));
}

} // namespace
} // namespace zt::test
