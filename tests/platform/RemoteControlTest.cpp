/*
 * Sends window names from one DBusRemoteControl to another over a private bus and checks the
 * status and text that come back. One object has to succeed in listen() before open() on another
 * finds a handler. The remaining tests cover names over the length bound, a listener that is
 * absent or gone, a second listener, and a bus that cannot be reached.
 */
#include "platform/RemoteControl.h"
#include "DBusMock.h"
#include "support/App.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <gtest/gtest.h>
#include <memory>

namespace zt::test {
namespace {

// Two starts of the program on a private bus: the running copy and a later one, each with a
// connection of its own, as two processes would have.
class DBusRemoteControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        // Only a missing dbus-daemon skips these tests. Whatever else missing() may name is let
        // through, since no service is mocked here.
        if (const QString missing = DBusMock::missing(); missing.startsWith(QLatin1String("dbus-daemon")))
            GTEST_SKIP() << missing.toStdString();
        m_bus = std::make_unique<DBusMock>(QString(), QString(), QString());
        ASSERT_TRUE(m_bus->ready());
    }
    void TearDown() override
    {
        // Qt keeps named connections for the whole process. Left in place, zt-remote-test-0 of the
        // next test would be this test's connection, to a bus that is gone.
        for (const QString &name : m_names)
            QDBusConnection::disconnectFromBus(name);
    }

    QDBusConnection connect()
    {
        // The count is taken before the append, so the names run zt-remote-test-0,
        // zt-remote-test-1 and so on. A repeated name would hand back the existing connection, and
        // both copies would be one peer on the bus.
        m_names << QStringLiteral("zt-remote-test-%1").arg(m_names.size());
        return QDBusConnection::connectToBus(m_bus->address(), m_names.last());
    }

    std::unique_ptr<DBusMock> m_bus;
    QStringList m_names;
};

TEST_F(DBusRemoteControlTest, TheRunningCopysAnswerReachesTheLaterStart)
{
    const struct {
        const char *window;
        RemoteReply::Status status;
        const char *text;
    } cases[] = {
        {"about", RemoteReply::Done, ""},
        {"events", RemoteReply::NotAvailable, "\"Events Manager\" is not in this version"},
        {"clock", RemoteReply::Unknown, "there is no window \"clock\""},
    };
    // Declared before the listener because its handler keeps references to this list and to the
    // cases.
    QStringList asked;
    DBusRemoteControl running(connect());
    QString why;
    ASSERT_TRUE(running.listen(
        [&](const QString &window) -> RemoteReply {
            asked << window;
            for (const auto &c : cases) {
                if (window == QLatin1String(c.window))
                    return {c.status, QString::fromUtf8(c.text)};
            }
            // No case expects Failed, so a name changed on its way shows up as a wrong status.
            return {RemoteReply::Failed, QStringLiteral("unexpected")};
        },
        &why))
        << why.toStdString();

    DBusRemoteControl later(connect());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const RemoteReply reply = later.open(QString::fromLatin1(c.window));
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.text, QString::fromUtf8(c.text));
        EXPECT_EQ(asked.last(), QString::fromLatin1(c.window));
    }
}

// A 60 MB name once came back in the error and was copied on its way: a long name is refused
// before the handler sees it, and without being repeated.
TEST_F(DBusRemoteControlTest, AnOverLongNameIsRefusedWithoutBeingRepeated)
{
    int asked = 0;
    DBusRemoteControl running(connect());
    QString why;
    ASSERT_TRUE(running.listen(
        [&](const QString &) {
            ++asked;
            return RemoteReply {};
        },
        &why))
        << why.toStdString();

    // The call is built by hand because open() turns a long name away itself, and the listener's
    // own check would never be reached.
    QDBusConnection bus = connect();
    // The first length is one past the bound, the second is 1048576 characters.
    for (const int length : {kMaxWindowNameLength + 1, 1 << 20}) {
        SCOPED_TRACE(length);
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kRemoteService),
            QString::fromLatin1(kRemotePath), QString::fromLatin1(kRemoteInterface), QStringLiteral("Open"));
        call << QString(length, QLatin1Char('x'));
        // BlockWithGui keeps the event loop running during the wait, so a listener living in this
        // same thread can answer.
        const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, DBusRemoteControl::kReplyTimeoutMs);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), QStringLiteral("io.github.zentick.Zentick.Error.UnknownWindow"));
        EXPECT_EQ(reply.errorMessage(), QString::fromLatin1(kWindowNameTooLong));
    }
    // The later start does not even send it.
    const RemoteReply reply = DBusRemoteControl(connect()).open(QString(1 << 20, QLatin1Char('x')));
    EXPECT_EQ(reply.status, RemoteReply::Unknown);
    EXPECT_EQ(reply.text, QString::fromLatin1(kWindowNameTooLong));
    EXPECT_EQ(asked, 0);
    // A name within the bound still reaches the handler.
    EXPECT_EQ(DBusRemoteControl(connect()).open(QString(kMaxWindowNameLength, QLatin1Char('x'))).status,
        RemoteReply::Done);
    EXPECT_EQ(asked, 1);
}

TEST_F(DBusRemoteControlTest, NobodyListensBeforeTheRunningCopyStartsOrAfterItEnds)
{
    DBusRemoteControl later(connect());
    EXPECT_EQ(later.open(QStringLiteral("about")).status, RemoteReply::NoListener);
    {
        // The end of this block destroys the listener while its named connection stays open until
        // TearDown(), so the object itself has to withdraw from the bus.
        DBusRemoteControl running(connect());
        QString why;
        ASSERT_TRUE(running.listen([](const QString &) { return RemoteReply {}; }, &why));
        EXPECT_EQ(later.open(QStringLiteral("about")).status, RemoteReply::Done);
    }
    EXPECT_EQ(later.open(QStringLiteral("about")).status, RemoteReply::NoListener);
}

TEST_F(DBusRemoteControlTest, OnlyOneCopyOwnsTheName)
{
    DBusRemoteControl first(connect());
    QString why;
    ASSERT_TRUE(first.listen([](const QString &) { return RemoteReply {}; }, &why));
    DBusRemoteControl second(connect());
    EXPECT_FALSE(second.listen([](const QString &) { return RemoteReply {}; }, &why));
    EXPECT_TRUE(why.contains(QLatin1String("belongs to another process"))) << why.toStdString();
    // The loser gave up nothing of the owner's.
    EXPECT_EQ(DBusRemoteControl(connect()).open(QStringLiteral("about")).status, RemoteReply::Done);
}

TEST_F(DBusRemoteControlTest, WithoutABusNothingIsSentOrTaken)
{
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/zentick-test-bus"), QStringLiteral("zt-remote-test-none"));
    // This connection was not made by connect(), so its name is added by hand for TearDown() to
    // close.
    m_names << QStringLiteral("zt-remote-test-none");
    DBusRemoteControl remote(none);
    QString why;
    EXPECT_FALSE(remote.listen([](const QString &) { return RemoteReply {}; }, &why));
    EXPECT_TRUE(why.contains(QLatin1String("no session bus"))) << why.toStdString();
    const RemoteReply reply = remote.open(QStringLiteral("about"));
    EXPECT_EQ(reply.status, RemoteReply::Failed);
    EXPECT_TRUE(reply.text.contains(QLatin1String("no session bus"))) << reply.text.toStdString();
}

} // namespace
} // namespace zt::test
