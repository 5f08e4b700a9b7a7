/*
 * Sends logind's PrepareForSleep signal over a private bus and checks that DBusSleepWatcher turns
 * true into sleeping() and false into resumed(), and follows only the manager's object path.
 */
#include "platform/SleepWatch.h"
#include "DBusMock.h"
#include "support/App.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

// A private bus on which a second connection plays logind's manager.
TEST(SleepWatcher, PrepareForSleepTellsSleepingAndResumed)
{
    app();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    DBusMock bus {QString(), QString(), QString()};
    ASSERT_TRUE(bus.ready());
    const QString peerName = QStringLiteral("zt-test-sleep-peer");
    {
        // The block ends the watcher and this handle before the connection's name is given up
        // below.
        QDBusConnection peer = QDBusConnection::connectToBus(bus.address(), peerName);
        ASSERT_TRUE(peer.isConnected());
        ASSERT_TRUE(peer.registerService(QStringLiteral("org.freedesktop.login1")));
        DBusSleepWatcher watcher(bus.bus());
        QSignalSpy sleeping(&watcher, &SleepWatcher::sleeping);
        QSignalSpy resumed(&watcher, &SleepWatcher::resumed);
        const auto prepare = [&](const QString &path, bool start) {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
            signal << start;
            ASSERT_TRUE(peer.send(signal));
        };
        QTest::qWait(50); // the match rule reaches the bus
        // The bus keeps the order of one sender's messages, so this signal arrives ahead of the
        // next one. If the watcher followed it, sleeping would end with a size of 2.
        prepare(QStringLiteral("/org/freedesktop/login1/other"), true); // not the manager's object
        prepare(QStringLiteral("/org/freedesktop/login1"), true);
        ASSERT_TRUE(sleeping.wait(5000));
        prepare(QStringLiteral("/org/freedesktop/login1"), false);
        ASSERT_TRUE(resumed.wait(5000));
        EXPECT_EQ(sleeping.size(), 1);
        EXPECT_EQ(resumed.size(), 1);
    }
    QDBusConnection::disconnectFromBus(peerName);
}

} // namespace
} // namespace zt::test
