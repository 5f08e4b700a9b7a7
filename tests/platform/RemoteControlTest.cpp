#include "platform/RemoteControl.h"
#include "DBusMock.h"
#include "support/App.h"

#include <QDBusConnectionInterface>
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
        if (const QString missing = DBusMock::missing(); missing.startsWith(QLatin1String("dbus-daemon")))
            GTEST_SKIP() << missing.toStdString();
        m_bus = std::make_unique<DBusMock>(QString(), QString(), QString());
        ASSERT_TRUE(m_bus->ready());
    }
    void TearDown() override
    {
        for (const QString &name : m_names)
            QDBusConnection::disconnectFromBus(name);
    }

    QDBusConnection connect()
    {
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

TEST_F(DBusRemoteControlTest, NobodyListensBeforeTheRunningCopyStartsOrAfterItEnds)
{
    DBusRemoteControl later(connect());
    EXPECT_EQ(later.open(QStringLiteral("about")).status, RemoteReply::NoListener);
    {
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
