#include "platform/SessionControl.h"
#include "platform/Error.h"
#include "support/App.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

struct Call {
    QString method;
    QVariantList args;
};

// A private bus with python-dbusmock's logind on it. The code under test gets a connection
// to this bus only; the machine's system bus is never touched.
class MockLogind {
public:
    static bool available()
    {
        return QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) == 0;
    }

    MockLogind()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_mock.setProcessEnvironment(env);
        m_mock.setStandardOutputFile(QProcess::nullDevice());
        m_mock.start(kPython,
            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                QStringLiteral("--template"), QStringLiteral("logind")});
        m_bus = QDBusConnection::connectToBus(m_address, QStringLiteral("zt-test-logind"));
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000 && m_mock.state() != QProcess::NotRunning) {
            if (m_bus.isConnected()
                && m_bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"))) {
                m_ready = true;
                return;
            }
            QThread::msleep(50);
        }
    }

    ~MockLogind()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("zt-test-logind"));
        for (QProcess *p : {&m_mock, &m_daemon}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    bool ready() const { return m_ready; }
    const QDBusConnection &bus() const { return m_bus; }

    void clearCalls() { mockCall(QStringLiteral("ClearCalls")); }

    QList<Call> calls()
    {
        QList<Call> result;
        const QDBusMessage reply = mockCall(QStringLiteral("GetCalls"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return result;
        const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 when = 0;
            Call call;
            list.beginStructure();
            list >> when >> call.method >> call.args;
            list.endStructure();
            result << call;
        }
        list.endArray();
        return result;
    }

private:
    QDBusMessage mockCall(const QString &method)
    {
        const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock"), method);
        return m_bus.call(call);
    }

    QProcess m_daemon;
    QProcess m_mock;
    QString m_address;
    QDBusConnection m_bus {QString()};
    bool m_ready = false;
};

class LogindSessionControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        app();
        if (MockLogind::available())
            s_logind = new MockLogind;
    }
    static void TearDownTestSuite()
    {
        delete s_logind;
        s_logind = nullptr;
    }
    void SetUp() override
    {
        if (!s_logind)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        ASSERT_TRUE(s_logind->ready());
        s_logind->clearCalls();
    }

    static MockLogind *s_logind;
};

MockLogind *LogindSessionControlTest::s_logind = nullptr;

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
        s_logind->clearCalls();
        c.act(control);
        const QList<Call> calls = s_logind->calls();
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
