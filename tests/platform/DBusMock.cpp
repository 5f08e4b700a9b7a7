/*
 * Runs a private dbus-daemon and, when a template is named, a python-dbusmock process on it, and
 * talks to the mocked object over one connection. The constructor goes from daemon to address,
 * connection and mock, and a step that fails leaves ready() false. clearCalls() and calls() both
 * go through call().
 */
#include "DBusMock.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace zt::test {

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// Asks with SIGTERM first and kills after three seconds; the last wait collects the killed process
// before its QProcess is destroyed.
void stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

} // namespace

QString DBusMock::missing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("dbus-daemon is not installed");
    // Starting Python is slow, so the import is tried once per run; an interpreter that cannot
    // start gives a negative code and counts as missing too.
    static const bool dbusmock
        = QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) == 0;
    return dbusmock ? QString() : QStringLiteral("python3-dbusmock is not installed");
}

// Qt finds connections by name, so the object's address in the name keeps two live mocks apart.
DBusMock::DBusMock(const QString &templateName, const QString &service, const QString &path)
    : m_service(service)
    , m_path(path)
    , m_connectionName(QStringLiteral("zt-test-mock-%1").arg(quintptr(this)))
{
    // The session configuration gives a bus of its own at a fresh address.
    m_daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
        return;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    m_bus = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (templateName.isEmpty()) {
        m_ready = m_bus.isConnected();
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The mock is started with --system, and this variable makes that mean the private bus.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_mock.setProcessEnvironment(env);
    m_mock.setStandardOutputFile(QProcess::nullDevice());
    m_mock.start(kPython,
        {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
            QStringLiteral("--template"), templateName});
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to ten seconds until the service name is taken, and gives up early
    // when the mock exits.
    while (waited.elapsed() < 10000 && m_mock.state() != QProcess::NotRunning) {
        if (m_bus.isConnected() && m_bus.interface()->isServiceRegistered(m_service)) {
            m_ready = true;
            return;
        }
        QThread::msleep(50);
    }
}

DBusMock::~DBusMock()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    stop(m_mock);
    stop(m_daemon);
}

QDBusMessage DBusMock::call(const QString &interface, const QString &method, const QVariantList &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, m_path, interface, method);
    message.setArguments(args);
    return m_bus.call(message);
}

void DBusMock::clearCalls()
{
    call(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("ClearCalls"));
}

QList<DBusMock::Call> DBusMock::calls()
{
    QList<Call> result;
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetCalls"));
    // A failed call gives the same empty list as no calls at all.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return result;
    // Each entry is a structure of time, method and arguments; the time is read only to reach the
    // fields after it.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 when = 0;
        Call c;
        list.beginStructure();
        list >> when >> c.method >> c.args;
        list.endStructure();
        result << c;
    }
    list.endArray();
    return result;
}

} // namespace zt::test
