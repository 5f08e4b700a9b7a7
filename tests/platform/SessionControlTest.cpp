/*
 * Checks that each action of LogindSessionControl becomes exactly one call to a mocked logind,
 * with the expected method and arguments. Further tests cover where the session id comes from and
 * what happens without a bus. One mock serves the whole fixture, so its record of calls is emptied
 * before each count.
 */
#include "platform/SessionControl.h"
#include "DBusMock.h"
#include "platform/Error.h"
#include "support/App.h"

#include <functional>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

class LogindSessionControlTest : public ::testing::Test {
protected:
    // Where the mock cannot run, s_logind stays null and SetUp() skips each test.
    static void SetUpTestSuite()
    {
        app();
        if (DBusMock::missing().isEmpty())
            s_logind = new DBusMock(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"),
                QStringLiteral("/org/freedesktop/login1"));
    }
    static void TearDownTestSuite()
    {
        delete s_logind;
        s_logind = nullptr;
    }
    void SetUp() override
    {
        if (!s_logind)
            GTEST_SKIP() << DBusMock::missing().toStdString();
        ASSERT_TRUE(s_logind->ready());
        s_logind->clearCalls();
    }

    static DBusMock *s_logind;
};

DBusMock *LogindSessionControlTest::s_logind = nullptr;

// Locking and logging off name the session, "c7". Reboot and PowerOff take logind's interactive
// flag instead, and false means that no password is asked for.
TEST_F(LogindSessionControlTest, EachKindReachesLogind)
{
    const struct {
        const char *name;
        std::function<void(SessionControl &)> act;
        QString method;
        QVariantList args;
    } cases[] = {
        {"lock", &SessionControl::lock, QStringLiteral("LockSession"), {QStringLiteral("c7")}},
        {"log off", &SessionControl::logOff, QStringLiteral("TerminateSession"), {QStringLiteral("c7")}},
        {"reboot", &SessionControl::reboot, QStringLiteral("Reboot"), {false}},
        {"power off", &SessionControl::powerOff, QStringLiteral("PowerOff"), {false}},
    };
    LogindSessionControl control(s_logind->bus(), QStringLiteral("c7"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would find two calls, its own and that of the first.
        s_logind->clearCalls();
        c.act(control);
        const QList<DBusMock::Call> calls = s_logind->calls();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.first().method, c.method);
        EXPECT_EQ(calls.first().args, c.args);
    }
}

TEST_F(LogindSessionControlTest, SessionComesFromTheEnvironment)
{
    const QByteArray saved = qgetenv("XDG_SESSION_ID");
    qputenv("XDG_SESSION_ID", "42");
    EXPECT_EQ(LogindSessionControl(s_logind->bus()).sessionId(), QStringLiteral("42"));
    qunsetenv("XDG_SESSION_ID");
    // logind's name for the caller's own session.
    EXPECT_EQ(LogindSessionControl(s_logind->bus()).sessionId(), QStringLiteral("auto"));
    // A null value means the variable was unset at the start, and it is unset already at this
    // point.
    if (!saved.isNull())
        qputenv("XDG_SESSION_ID", saved);
}

TEST(SessionControl, FailuresThrow)
{
    app();
    QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/zt-test-bus"), QStringLiteral("zt-test-nowhere"));
    LogindSessionControl control(nowhere, QStringLiteral("c7"));
    EXPECT_THROW(control.powerOff(), Error);
    QDBusConnection::disconnectFromBus(QStringLiteral("zt-test-nowhere"));
}

} // namespace
} // namespace zt::test
