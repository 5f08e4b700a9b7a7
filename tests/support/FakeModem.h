#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace zt::test {

// A Hayes modem on a pseudo-terminal, answered from a thread of its own: the code under test
// opens port() as it would a serial modem. It answers OK to what it does not know, `x3` to
// ATX3 and `dial` to ATD (nothing when empty); CONNECT puts it into data mode, which "+++"
// leaves. Nothing is dialled anywhere.
class FakeModem {
public:
    FakeModem();
    ~FakeModem();

    bool ok() const { return m_master >= 0; }
    QString port() const { return m_port; }

    void setDial(const QByteArray &answer);
    void setX3(const QByteArray &answer);
    // Answers nothing at all, as a port without a modem.
    void setSilent(bool silent);
    // Sends an unsolicited line ("RING", "NO CARRIER").
    void send(const QByteArray &line);
    // Every command line received, in order ("+++" included).
    QList<QByteArray> commands() const;
    bool received(const QByteArray &command) const { return commands().contains(command); }
    void clearCommands();
    // Takes the modem away, as unplugging it would.
    void unplug();

private:
    void run();
    void answer(const QByteArray &command);
    void write(const QByteArray &line);

    int m_master = -1, m_slave = -1;
    QString m_port;
    mutable std::mutex m_mutex;
    QByteArray m_dial = "CONNECT 9600", m_x3 = "OK", m_outgoing, m_input;
    QList<QByteArray> m_commands;
    bool m_silent = false, m_data = false;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

} // namespace zt::test
