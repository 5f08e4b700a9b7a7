#pragma once

#include "platform/SystemClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace zt::test {

// Records the moments the code under test would set the clock to; optionally refuses.
class RecordingClockSetter final : public ClockSetter {
public:
    RecordingClockSetter();
    ~RecordingClockSetter() override;
    void setTime(const QDateTime &moment) override;

    QList<QDateTime> moments;
    QString refusal; // when set, setTime throws zt::Error with this text

private:
    ClockSetter *m_previous;
};

// xinetd's own Time service (RFC 868 over TCP) on a free loopback port.
class XinetdTimeServer {
public:
    static bool available();
    XinetdTimeServer();
    ~XinetdTimeServer();
    bool isRunning() const { return m_running; }
    quint16 port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_running = false;
};

// A loopback server that answers each connection as told: sends its bytes (in two halves
// when split), then closes unless told to stay silent and keep the connection open.
class ScriptedTimeServer {
public:
    enum class Behaviour { SendAndClose, SendSplit, CloseAtOnce, NeverAnswer };
    ScriptedTimeServer(Behaviour behaviour, const QByteArray &bytes = QByteArray());
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

// A loopback port on which nothing listens.
quint16 closedPort();

// A moment the clock may be set to, whole seconds: tomorrow at noon UTC (the clock refuses
// anything before the program's build), and the four bytes a time server sends for a moment.
QDateTime settableMoment();
QByteArray answerFor(const QDateTime &moment);

} // namespace zt::test
