/*
 * Checks how a time server's four-byte count of seconds becomes a UTC moment, and how the client
 * queries a server and sets the clock from the answer. The tests start a loopback server first,
 * since its port is known only once it listens, then build a client for that port. Tests that call
 * SyncTime() install a RecordingClockSetter beforehand, so the moment lands in a list. DateTime()
 * throws an Error when no connection is made and returns an invalid QDateTime when the answer is
 * missing or short; SyncTime() returns false and leaves the reason in lastError().
 */
#include "timesync/TimeClient.h"
#include "TimeServers.h"
#include "platform/Error.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

using Behaviour = ScriptedTimeServer::Behaviour;

const QByteArray k2024 = QByteArray::fromHex("E93D27C0"); // 2024-01-01 12:00:00 UTC

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// The numeric loopback host needs no name lookup, and both limits take the same value, so one
// number controls how long a test waits.
TimeClient clientFor(quint16 port, int timeoutMs = 2000)
{
    TimeClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = port;
    client.Timeout = client.ReadTimeout = timeoutMs;
    return client;
}

TEST(TimeFromSeconds, ErasAndDelay)
{
    // A count with its top bit set is read as seconds from 1900; a smaller one belongs to the era
    // that begins 2^32 seconds later. So 0x80000000 falls in 1968, while 0x7FFFFFFF, one less,
    // falls in 2104.
    const struct {
        quint32 seconds;
        qint64 delayMs;
        QDateTime expected;
    } cases[] = {
        {0xE93D27C0u, 0, utc(2024, 1, 1, 12, 0, 0)},
        {0xE93D27C0u, 999, utc(2024, 1, 1, 12, 0, 0)}, // only whole seconds of the delay
        {0xE93D27C0u, 1250, utc(2024, 1, 1, 12, 0, 1)},
        {0x80000000u, 0, utc(1968, 1, 20, 3, 14, 8)}, // first count of the 1900 era
        {0xFFFFFFFFu, 0, utc(2036, 2, 7, 6, 28, 15)}, // last second before the wrap
        {0u, 0, utc(2036, 2, 7, 6, 28, 16)}, // the wrap: the next era begins
        {1u, 0, utc(2036, 2, 7, 6, 28, 17)},
        {0x7FFFFFFFu, 0, utc(2104, 2, 26, 9, 42, 23)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeFromSeconds(c.seconds, c.delayMs), c.expected) << std::hex << c.seconds;
}

TEST(TimeFromSeconds, LocalTimeAtUtcPlusOne)
{
    // A fixed offset of 3600 s keeps the result independent of the machine's own time zone and of
    // daylight saving: 12:00:00 UTC reads as 13:00:00.
    const QTimeZone plusOne(3600);
    EXPECT_EQ(TimeFromSeconds(0xE93D27C0u, 0).toTimeZone(plusOne).time(), QTime(13, 0, 0));
    EXPECT_EQ(TimeFromSeconds(0xE93D27C0u, 1250).toTimeZone(plusOne).time(), QTime(13, 0, 1));
}

TEST(TimeClient, ScriptedServers)
{
    const struct {
        const char *name;
        Behaviour behaviour;
        QByteArray bytes;
        QDateTime expected; // invalid: no answer
    } cases[] = {
        {"four bytes", Behaviour::SendAndClose, k2024, utc(2024, 1, 1, 12, 0, 0)},
        {"more than four bytes", Behaviour::SendAndClose, k2024 + "xyz", utc(2024, 1, 1, 12, 0, 0)},
        {"four bytes in two parts", Behaviour::SendSplit, k2024, utc(2024, 1, 1, 12, 0, 0)},
        {"three bytes", Behaviour::SendAndClose, k2024.left(3), QDateTime()},
        {"closes without sending", Behaviour::CloseAtOnce, QByteArray(), QDateTime()},
        {"never answers", Behaviour::NeverAnswer, QByteArray(), QDateTime()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTimeServer server(c.behaviour, c.bytes);
        // The 500 ms limit has to exceed the 100 ms that SendSplit waits between its two parts,
        // yet stay short, because the silent server uses it up in full.
        TimeClient client = clientFor(server.port(), 500);
        // The scripted server works from signals on this same thread, so its answer can arrive
        // only if DateTime() lets Qt events run while it waits.
        const QDateTime answer = client.DateTime();
        EXPECT_EQ(answer.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(answer, c.expected);
        }
        // A short or missing answer must not make the client connect a second time.
        EXPECT_EQ(server.connections(), 1);
    }
}

TEST(TimeClient, ServerByName)
{
    // Looked up on a thread of its own; where the name also has an IPv6 address that nothing
    // listens on, the next address is tried.
    ScriptedTimeServer server(Behaviour::SendAndClose, k2024);
    TimeClient client = clientFor(server.port());
    client.Host = QStringLiteral("localhost");
    EXPECT_EQ(client.DateTime(), utc(2024, 1, 1, 12, 0, 0));
}

TEST(TimeClient, ConnectionFailuresThrow)
{
    TimeClient refused = clientFor(closedPort());
    EXPECT_THROW(refused.DateTime(), Error);
    TimeClient badPort = clientFor(0);
    EXPECT_THROW(badPort.DateTime(), Error);
}

TEST(TimeClient, SyncTimeSetsTheClockOnlyToAPlausibleAnswer)
{
    const QDateTime tomorrow = settableMoment();
    // Midnight at the start of the build day must still be accepted, so the lower limit includes
    // the build day itself.
    const QDateTime built(ProgramBuildDate(), QTime(0, 0), Qt::UTC);
    // A count of 0 decodes to a moment in 2036, which is not before the build, so the date check
    // alone would let it through. Its separate error text shows that it is turned down for its own
    // reason.
    const struct {
        const char *name;
        QByteArray bytes;
        QString error; // the start of lastError(); empty: the clock is set to `set`
        QDateTime set;
    } cases[] = {
        {"tomorrow", answerFor(tomorrow), {}, tomorrow},
        {"the build day", answerFor(built), {}, built},
        {"0, which reads as 2036", QByteArray(4, '\0'), "The clock was not set: the time server answered 0",
            {}},
        {"the first count of 1900's era (1968)", QByteArray::fromHex("80000000"),
            "The clock was not set: 1968-01-20T03:14:08Z is before this program was built", {}},
        {"two days before the build", answerFor(built.addDays(-2)), "The clock was not set: ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTimeServer server(Behaviour::SendAndClose, c.bytes);
        // Must exist before SyncTime() runs, or the environment's forbidden setter reports a
        // failure. A new one for each case keeps earlier moments out of the list.
        RecordingClockSetter setter;
        TimeClient client = clientFor(server.port());
        EXPECT_EQ(client.SyncTime(), c.error.isEmpty());
        if (c.error.isEmpty()) {
            EXPECT_TRUE(client.lastError().isEmpty()) << qPrintable(client.lastError());
            EXPECT_EQ(setter.moments, QList<QDateTime> {c.set});
        } else {
            EXPECT_TRUE(client.lastError().startsWith(c.error)) << qPrintable(client.lastError());
            EXPECT_TRUE(setter.moments.isEmpty());
        }
    }
}

TEST(TimeClient, SyncTimeFailures)
{
    {
        SCOPED_TRACE("no answer: the clock is left alone");
        ScriptedTimeServer server(Behaviour::CloseAtOnce);
        RecordingClockSetter setter;
        TimeClient client = clientFor(server.port());
        EXPECT_FALSE(client.SyncTime());
        EXPECT_TRUE(setter.moments.isEmpty());
    }
    {
        SCOPED_TRACE("the system refuses to set the clock");
        ScriptedTimeServer server(Behaviour::SendAndClose, answerFor(settableMoment()));
        RecordingClockSetter setter;
        // setTime() throws an Error with this text; SyncTime() has to catch it, return false and
        // pass the text on through lastError().
        setter.refusal = QStringLiteral("needs administrator rights");
        TimeClient client = clientFor(server.port());
        EXPECT_FALSE(client.SyncTime());
        EXPECT_EQ(client.lastError(), setter.refusal);
    }
}

TEST(TimeClient, RealTimeServer)
{
    if (!XinetdTimeServer::available())
        GTEST_SKIP() << "xinetd is not installed";
    XinetdTimeServer server;
    ASSERT_TRUE(server.isRunning());
    RecordingClockSetter setter;
    TimeClient client = clientFor(server.port());
    const QDateTime answer = client.DateTime();
    ASSERT_TRUE(answer.isValid());
    // xinetd answers from this machine's own clock.
    EXPECT_LE(qAbs(answer.secsTo(QDateTime::currentDateTimeUtc())), 5);
    EXPECT_TRUE(client.SyncTime());
    // Ends the test if nothing was recorded, because first() needs a non-empty list.
    ASSERT_EQ(setter.moments.size(), 1);
    EXPECT_LE(qAbs(setter.moments.first().secsTo(QDateTime::currentDateTimeUtc())), 5);
}

} // namespace
} // namespace zt::test
