/*
 * Drives DBusScreenLockWatcher with D-Bus signals from a second connection and counts the locked()
 * signals it gives out. The watcher first asks the fake logind for the object path of its session,
 * and a Lock signal counts only from that path. A screen saver reporting itself active counts as
 * well. A test therefore waits for the lookup before it sends a Lock.
 */
#include "platform/ScreenLock.h"
#include "DBusMock.h"
#include "support/App.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

// GetSession answers with this path and the Lock signal is sent from it; the two must agree for
// the watcher to follow the signal.
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");

// logind's manager as far as the watcher asks it: the path of session "c7".
class FakeLogind final : public QDBusVirtualObject {
public:
    explicit FakeLogind(const QDBusConnection &bus)
        : m_bus(bus)
    {
    }
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // False tells QtDBus that the message was not handled, so the caller gets an error reply
        // and does not wait for its timeout.
        if (message.member() != QLatin1String("GetSession"))
            return false;
        asked << message.arguments().value(0).toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kSessionPath))));
        return true;
    }
    QStringList asked;

private:
    QDBusConnection m_bus;
};

// A private bus on which a second connection plays logind and the screen saver.
class ScreenLockWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        m_bus = std::make_unique<DBusMock>(QString(), QString(), QString());
        ASSERT_TRUE(m_bus->ready());
        m_peer = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("zt-test-screenlock-peer"));
        ASSERT_TRUE(m_peer.isConnected());
        m_logind = std::make_unique<FakeLogind>(m_peer);
        ASSERT_TRUE(m_peer.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), m_logind.get()));
        ASSERT_TRUE(m_peer.registerService(QStringLiteral("org.freedesktop.login1")));
    }
    void TearDown() override
    {
        m_peer = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(QStringLiteral("zt-test-screenlock-peer"));
    }
    void emitSignal(
        const QString &path, const QString &interface, const QString &name, const QVariantList &args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(args);
        ASSERT_TRUE(m_peer.send(signal));
    }

    // Declared first and so destroyed last: the fake logind and the peer hold connections to this
    // bus and go before it.
    std::unique_ptr<DBusMock> m_bus;
    // QDBusConnection has no default constructor, so the member starts out unconnected and SetUp()
    // assigns the real one.
    QDBusConnection m_peer {QString()};
    std::unique_ptr<FakeLogind> m_logind;
};

TEST_F(ScreenLockWatcherTest, SessionLockAndScreenSaverOnTellTheLock)
{
    // The one private bus serves as both buses the watcher takes.
    DBusScreenLockWatcher watcher(m_bus->bus(), m_bus->bus(), QStringLiteral("c7"));
    QSignalSpy locked(&watcher, &ScreenLockWatcher::locked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_logind->asked.isEmpty(); }, 5000));
    EXPECT_EQ(m_logind->asked, QStringList {"c7"});
    QTest::qWait(50); // the reply reaches the watcher

    const QString session = QStringLiteral("org.freedesktop.login1.Session");
    const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
    // Another session's lock and the screen saver turning off are not ours to follow; the bus
    // keeps the order of one sender's messages, so they would arrive before the next one.
    emitSignal(QStringLiteral("/org/freedesktop/login1/session/c8"), session, QStringLiteral("Lock"), {});
    emitSignal(
        QStringLiteral("/org/freedesktop/ScreenSaver"), saver, QStringLiteral("ActiveChanged"), {false});
    emitSignal(QStringLiteral("/ScreenSaver"), saver, QStringLiteral("ActiveChanged"), {true});
    ASSERT_TRUE(locked.wait(5000));
    QTest::qWait(20);
    // Three signals went out and only the last may count. The short wait before this gives a
    // wrongly followed one time to show.
    EXPECT_EQ(locked.size(), 1);

    emitSignal(kSessionPath, session, QStringLiteral("Lock"), {});
    // wait() returns true only for a signal that arrives during the wait, so one that is already
    // counted has to be looked for first.
    ASSERT_TRUE(locked.size() == 2 || locked.wait(5000));
    EXPECT_EQ(locked.size(), 2);
}

TEST_F(ScreenLockWatcherTest, MissingBusesAreSilent)
{
    QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/zt-test-bus"), QStringLiteral("zt-test-screenlock-nowhere"));
    // Neither connection is open, and the watcher still has to be constructed and destroyed
    // without a signal or an error.
    DBusScreenLockWatcher watcher(nowhere, nowhere);
    QSignalSpy locked(&watcher, &ScreenLockWatcher::locked);
    QTest::qWait(10);
    EXPECT_TRUE(locked.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("zt-test-screenlock-nowhere"));
}

} // namespace
} // namespace zt::test
