/*
 * Plays a modem on the master side of a pseudo-terminal while the code under test opens the slave
 * side by name. One worker thread alternates between writing out queued unsolicited lines and
 * reading input, which it cuts into commands at carriage returns or, in data mode, scans for the
 * escape. The test's calls share the line state with the worker under one mutex.
 */
#include "support/FakeModem.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace zt::test {

FakeModem::FakeModem()
{
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    // Without raw mode the terminal would echo the modem's replies back to the master, where they
    // would be read as commands.
    termios raw {};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    m_port = QString::fromLocal8Bit(name);
    m_thread = std::thread([this] { run(); });
}

FakeModem::~FakeModem()
{
    // The worker notices the flag after at most one poll timeout, and is joined before the
    // descriptors it uses are closed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    unplug();
    // Holding the slave open until now keeps the master from seeing a hang-up each time the tested
    // code closes the port.
    if (m_slave >= 0)
        ::close(m_slave);
}

void FakeModem::setDial(const QByteArray &answer)
{
    std::lock_guard lock(m_mutex);
    m_dial = answer;
}

void FakeModem::setX3(const QByteArray &answer)
{
    std::lock_guard lock(m_mutex);
    m_x3 = answer;
}

void FakeModem::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void FakeModem::send(const QByteArray &line)
{
    std::lock_guard lock(m_mutex);
    m_outgoing += "\r\n" + line + "\r\n";
}

QList<QByteArray> FakeModem::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void FakeModem::clearCommands()
{
    std::lock_guard lock(m_mutex);
    m_commands.clear();
}

void FakeModem::unplug()
{
    std::lock_guard lock(m_mutex);
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

void FakeModem::run()
{
    while (!m_stop) {
        int fd;
        {
            std::lock_guard lock(m_mutex);
            fd = m_master;
            if (fd >= 0 && !m_outgoing.isEmpty()) {
                (void)!::write(fd, m_outgoing.constData(), size_t(m_outgoing.size()));
                m_outgoing.clear();
            }
        }
        if (fd < 0)
            return;
        // The mutex is free during this wait, and the 10 ms limit bounds how long a line queued by
        // send() stays unsent.
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[512];
        std::lock_guard lock(m_mutex);
        // unplug() may have closed the descriptor during the poll, and its number could already
        // belong to another file.
        if (m_master != fd)
            return;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        m_input.append(buffer, n);
        if (m_data) {
            if (m_input.contains("+++")) {
                m_commands << "+++";
                m_data = false;
                m_input.clear();
                write("OK");
            }
            continue;
        }
        qsizetype end;
        // An unfinished command stays in m_input for the next read: "ATZ\rAT" answers ATZ and
        // keeps "AT".
        while ((end = m_input.indexOf('\r')) >= 0) {
            const QByteArray command = m_input.left(end).trimmed();
            m_input.remove(0, end + 1);
            if (!command.isEmpty())
                answer(command);
        }
    }
}

// Called with the mutex held.
void FakeModem::answer(const QByteArray &command)
{
    m_commands << command;
    if (m_silent)
        return;
    const QByteArray upper = command.toUpper();
    if (upper == "ATX3") {
        write(m_x3);
    } else if (upper.startsWith("ATD")) {
        if (!m_dial.isEmpty())
            write(m_dial);
        m_data = m_dial.startsWith("CONNECT");
    } else if (upper == "ATA") {
        write("CONNECT 9600");
        m_data = true;
    } else {
        write("OK");
    }
}

void FakeModem::write(const QByteArray &line)
{
    const QByteArray bytes = "\r\n" + line + "\r\n";
    (void)!::write(m_master, bytes.constData(), size_t(bytes.size()));
}

} // namespace zt::test
