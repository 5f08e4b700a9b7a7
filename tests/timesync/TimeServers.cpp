#include "TimeServers.h"

#include "platform/Error.h"
#include "support/App.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace zt::test {

namespace {

const QString kXinetd = QStringLiteral("/usr/sbin/xinetd");

// The tests run with the privilege to set the clock, so a test that forgot its own setter
// must never reach the real one.
class ForbiddenClockSetter final : public ClockSetter {
public:
    void setTime(const QDateTime &moment) override
    {
        // The failure is recorded before the throw, so the test fails even if the code under test
        // catches the Error.
        ADD_FAILURE() << "a test tried to set the system clock to "
                      << qPrintable(moment.toString(Qt::ISODate));
        throw Error(QStringLiteral("tests never set the clock"));
    }
};

class TimesyncEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        app();
        setClockSetter(&m_forbidden);
    }
    // Takes m_forbidden out of use while it still exists; GoogleTest deletes the environment
    // later.
    void TearDown() override { setClockSetter(nullptr); }

private:
    ForbiddenClockSetter m_forbidden;
};

// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const auto *const g_env = ::testing::AddGlobalTestEnvironment(new TimesyncEnvironment);

bool accepts(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    const bool ok = probe.waitForConnected(200);
    probe.abort();
    return ok;
}

} // namespace

// The setter in force is saved before this one replaces it, so nested recorders work as long as
// they are destroyed in reverse order.
RecordingClockSetter::RecordingClockSetter()
    : m_previous(&clockSetter())
{
    setClockSetter(this);
}

RecordingClockSetter::~RecordingClockSetter()
{
    setClockSetter(m_previous);
}

void RecordingClockSetter::setTime(const QDateTime &moment)
{
    // Checked first, so that a refused moment does not appear in the list.
    if (!refusal.isEmpty())
        throw Error(refusal);
    moments << moment;
}

bool XinetdTimeServer::available()
{
    return QFileInfo(kXinetd).isExecutable();
}

XinetdTimeServer::XinetdTimeServer()
{
    // The port must be chosen before xinetd starts, because it is written into the configuration.
    // On an early return m_running stays false, which is what the tests check.
    m_port = closedPort();
    const QString config = m_dir.filePath(QStringLiteral("xinetd.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // INTERNAL makes xinetd answer by itself without starting a program. UNLISTED means the
    // service is not looked up in the system's list, so port and protocol have to be given here.
    file.write(QStringLiteral("service time\n{\n"
                              "    type = INTERNAL UNLISTED\n"
                              "    id = time-stream\n"
                              "    port = %1\n"
                              "    bind = 127.0.0.1\n"
                              "    socket_type = stream\n"
                              "    wait = no\n"
                              "    user = root\n"
                              "    protocol = tcp\n}\n")
                   .arg(m_port)
                   .toLatin1());
    // Puts the buffered text on disk before xinetd reads it.
    file.close();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // With -dontfork xinetd stays the direct child, so state() and terminate() act on the real
    // server.
    m_process.start(kXinetd,
        {QStringLiteral("-dontfork"), QStringLiteral("-filelog"),
            m_dir.filePath(QStringLiteral("xinetd.log")), QStringLiteral("-f"), config,
            QStringLiteral("-pidfile"), m_dir.filePath(QStringLiteral("xinetd.pid"))});
    if (!m_process.waitForStarted(5000))
        return;
    QElapsedTimer waited;
    waited.start();
    // A started process may not be listening yet, so the port is tried again after pauses of 50 ms
    // until it accepts, the process ends or 5 s have passed.
    while (waited.elapsed() < 5000 && m_process.state() == QProcess::Running) {
        if (accepts(m_port)) {
            m_running = true;
            return;
        }
        QThread::msleep(50);
    }
}

XinetdTimeServer::~XinetdTimeServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

ScriptedTimeServer::ScriptedTimeServer(Behaviour behaviour, const QByteArray &bytes)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, behaviour, bytes] {
        while (QTcpSocket *peer = m_server.nextPendingConnection()) {
            ++m_connections;
            // Owned by the server, so a silent connection ends with the test at the latest.
            peer->setParent(&m_server);
            switch (behaviour) {
            case Behaviour::SendAndClose:
                peer->write(bytes);
                // Closes after the written bytes have gone out, so the client gets them before the
                // end of the stream.
                peer->disconnectFromHost();
                break;
            case Behaviour::SendSplit:
                // The flush and the pause make the halves arrive apart: E9 3D first, then 27 C0
                // for the 2024 answer. With the peer as the timer's context, the second write is
                // dropped if the peer is gone.
                peer->write(bytes.left(2));
                peer->flush();
                QTimer::singleShot(100, peer, [peer, rest = bytes.mid(2)] {
                    peer->write(rest);
                    peer->disconnectFromHost();
                });
                break;
            case Behaviour::CloseAtOnce:
                peer->disconnectFromHost();
                break;
            case Behaviour::NeverAnswer:
                break;
            }
        }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 closedPort()
{
    // The system picks a free port; the listener closes when probe goes out of scope, so later
    // connections are refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QDateTime settableMoment()
{
    return QDateTime(QDate::currentDate().addDays(1), QTime(12, 0), Qt::UTC);
}

QByteArray answerFor(const QDateTime &moment)
{
    static const QDateTime era0(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    QByteArray bytes(4, '\0');
    // The cast keeps the count modulo 2^32, as the protocol does, and the bytes go out highest
    // first. Noon UTC on 2024-01-01 is 3913099200 seconds, sent as E9 3D 27 C0.
    qToBigEndian(quint32(era0.secsTo(moment)), bytes.data());
    return bytes;
}

} // namespace zt::test
