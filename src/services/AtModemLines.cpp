/*
 * Drives modems on serial ports with AT commands and presents them as telephone lines.
 * AtModemLines lists the ports, probes them with short blocking commands and opens one as an
 * AtLine. From then on AtLine works by events: its methods write a command and return a request
 * number, and the modem's answers, read line by line, move its phase and come out as reply and
 * callState signals. Both share the set of port names in use, so that a probe does not disturb an
 * open line.
 */
#include "services/AtModemLines.h"
#include "services/Services.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>

namespace zt {

namespace {

// A modem holds one call at a time.
constexpr quint32 kCall = 1;
// A dial string longer than this is no telephone number.
constexpr int kMaxDigits = 80;
// Applied before a missing "AT" is put in front, so the command can reach 62 characters.
constexpr int kMaxInit = 60;
// How long a reset by the init string may take.
constexpr int kInitMs = 3000;
// Rings come every few seconds; a pause this long means the caller gave up.
constexpr int kRingGoneMs = 10000;

// Opens the port with 8 data bits, no parity, one stop bit and no flow control. `error` is written
// just when the open fails and nullptr is returned; the port closes when its owner lets go of it.
std::unique_ptr<QSerialPort> openPort(
    const SerialPortEntry &entry, const LineSettings &settings, QSerialPort::SerialPortError *error)
{
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(entry.port);
    if (!port->open(QIODevice::ReadWrite)) {
        *error = port->error();
        return nullptr;
    }
    port->setBaudRate(settings.speed);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    // What the modem said to the port's last user means nothing now.
    port->clear();
    port->clearError();
    return port;
}

// The modem's lines without blanks; what remains of an unfinished line stays in `buffer`.
QList<QByteArray> takeLines(QByteArray &buffer)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < buffer.size(); ++i) {
        if (buffer.at(i) != '\r' && buffer.at(i) != '\n')
            continue;
        const QByteArray line = buffer.mid(start, i - start).trimmed();
        // CR and LF both end a line, so CR LF leaves an empty piece between them, which is dropped
        // here.
        if (!line.isEmpty())
            lines << line;
        start = i + 1;
    }
    // Keeps the unfinished rest for the next call: CR LF "OK" CR LF "RI" yields the line "OK" and
    // leaves "RI", which a later "NG" CR completes to "RING".
    buffer.remove(0, start);
    return lines;
}

// Sends one command and waits for its final answer: "OK", "ERROR", or empty when the modem
// stays silent.
QByteArray command(QSerialPort &port, const QByteArray &cmd, int ms)
{
    port.write(cmd + '\r');
    port.waitForBytesWritten(ms);
    QByteArray buffer;
    QElapsedTimer waited;
    // The clock starts after the write, which has its own limit of `ms`. The loop then shares one
    // limit among its reads: with 3000 ms allowed and 1200 gone, the next read waits 1800 at most.
    waited.start();
    while (waited.elapsed() < ms) {
        if (!port.waitForReadyRead(int(ms - waited.elapsed())))
            break;
        buffer += port.readAll();
        // Other lines, such as the modem's echo of the command, are passed over.
        for (const QByteArray &line : takeLines(buffer))
            if (line == "OK" || line == "ERROR")
                return line;
    }
    return {};
}

// The init string as one AT command: printable characters only, "AT" in front.
QByteArray initCommand(const QString &init)
{
    QByteArray cmd;
    for (const QChar c : init.trimmed())
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            cmd += char(c.unicode());
    cmd.truncate(kMaxInit);
    // "&F1" becomes "AT&F1", while "at&f1" stays as it is. An init string with nothing printable
    // stays empty, which tells open() to send none.
    if (!cmd.isEmpty() && !cmd.toUpper().startsWith("AT"))
        cmd.prepend("AT");
    return cmd;
}

// One open line with at most one call. The phase decides which requests are allowed and what a
// modem line means. The set of ports in use is held through a shared pointer, so the line can
// still take its name out of it if the service is gone first.
class AtLine final : public LineDevice {
public:
    AtLine(std::unique_ptr<QSerialPort> port, std::shared_ptr<QSet<QString>> inUse, const QString &name,
        int hangUpMs, int guardMs)
        : m_port(std::move(port))
        , m_inUse(std::move(inUse))
        , m_name(name)
        , m_guardMs(guardMs)
    {
        m_inUse->insert(m_name);
        m_hangUpTimer.setSingleShot(true);
        // Leaving a data call spends two guard times around "+++" before the hang-up command goes
        // out, so they are added: 5000 ms with a guard of 1000 makes 7000.
        m_hangUpTimer.setInterval(hangUpMs + 2 * guardMs);
        m_ringTimer.setSingleShot(true);
        m_ringTimer.setInterval(kRingGoneMs);
        connect(m_port.get(), &QSerialPort::readyRead, this, &AtLine::readModem);
        connect(m_port.get(), &QSerialPort::errorOccurred, this, &AtLine::portError);
        connect(&m_hangUpTimer, &QTimer::timeout, this, [this] { endHangUp(LineErr::OperationFailed); });
        connect(&m_ringTimer, &QTimer::timeout, this, [this] {
            // An answered or dropped call has left this phase, and a late timeout must not end it.
            if (m_phase == Phase::Ringing)
                toIdle(false);
        });
    }

    ~AtLine() override
    {
        // A call still being set up is given up; a data call ends as the port closes (DTR).
        if (m_port->isOpen() && (m_phase == Phase::Dialing || m_phase == Phase::Answering)) {
            m_port->write("ATH\r");
            m_port->waitForBytesWritten(200);
        }
        // The port outlives this body as a member; its signals must not reach a line that is being
        // destroyed.
        disconnect(m_port.get(), nullptr, this, nullptr);
        m_inUse->remove(m_name);
    }

    bool canMakeCall() const override { return !m_gone; }

    qint32 makeCall(const QString &number, quint32 *call) override
    {
        if (m_gone)
            return LineErr::InvalLineHandle;
        if (m_phase != Phase::Idle)
            return LineErr::CallUnavail;
        if (!send("ATD" + AtModemLines::DialDigits(number)))
            return LineErr::OperationFailed;
        m_phase = Phase::Dialing;
        *call = kCall;
        // Success here means that the dial command was handed to the port. Whether the call goes
        // through is told later by callState.
        return replyLater(0);
    }

    qint32 answer(quint32 call) override
    {
        if (call != kCall)
            return LineErr::InvalCallHandle;
        if (m_phase != Phase::Ringing)
            return LineErr::InvalCallState;
        if (!send("ATA"))
            return LineErr::OperationFailed;
        m_ringTimer.stop();
        m_phase = Phase::Answering;
        return replyLater(0);
    }

    // Returns a request number whose reply comes when the modem confirms, the port fails or the
    // hang-up timer runs out. Without a call the reply is success, with no callState. A connected
    // call needs the escape sequence first; a call still being set up or ringing is sent "ATH"
    // directly.
    qint32 drop(quint32 call) override
    {
        if (call != kCall)
            return LineErr::InvalCallHandle;
        if (m_gone || m_phase == Phase::Idle)
            return replyLater(0);
        if (m_phase == Phase::HangingUp)
            return LineErr::InvalCallState;
        const bool escape = m_phase == Phase::Connected;
        m_phase = Phase::HangingUp;
        m_athSent = false;
        m_dropRequest = ++m_requests;
        m_hangUpTimer.start();
        if (escape) {
            // The modem leaves the data call for commands only after silence around "+++".
            QTimer::singleShot(m_guardMs, this, [this] {
                // The call may have ended by itself during the silence, with "NO CARRIER" for
                // instance; then there is nothing left to escape from.
                if (m_phase != Phase::HangingUp)
                    return;
                send("+++", false);
                QTimer::singleShot(m_guardMs, this, [this] { sendHangUp(); });
            });
        } else {
            sendHangUp();
        }
        return m_dropRequest;
    }

    qint32 deallocate(quint32 call) override
    {
        if (call != kCall)
            return LineErr::InvalCallHandle;
        // Nothing is held for a finished call, so this just checks that the call is over.
        return m_phase == Phase::Idle ? 0 : LineErr::InvalCallState;
    }

    void purge() override
    {
        if (m_port->isOpen())
            m_port->clear();
    }

private:
    // Idle goes to Dialing by makeCall or to Ringing by "RING"; answer turns Ringing into
    // Answering; "CONNECT" turns Dialing or Answering into Connected. drop leads from any of these
    // but Idle to HangingUp, and endHangUp back to Idle.
    enum class Phase { Idle, Dialing, Ringing, Answering, Connected, HangingUp };

    // `commandLine` adds the CR that makes the modem carry out a command; "+++" goes without it.
    // True means the port took the bytes, not that the modem agreed.
    bool send(const QByteArray &text, bool commandLine = true)
    {
        if (!m_port->isOpen())
            return false;
        return m_port->write(commandLine ? text + '\r' : text) >= 0;
    }

    void sendHangUp()
    {
        if (m_phase != Phase::HangingUp)
            return;
        // From here on "OK" means hung up. An earlier "OK" can be the modem's answer to "+++" and
        // must not end the drop.
        m_athSent = true;
        if (!send("ATH"))
            endHangUp(LineErr::OperationFailed);
    }

    qint32 replyLater(qint32 result)
    {
        const qint32 request = ++m_requests;
        // Sent from the event loop, so the caller has the request number in hand before its reply
        // arrives.
        QTimer::singleShot(0, this, [this, request, result] { Q_EMIT reply(request, result); });
        return request;
    }

    void endHangUp(qint32 result)
    {
        // The modem's answer, a failed write and the timer can all lead here; the first one ends
        // the drop, and later ones find another phase.
        if (m_phase != Phase::HangingUp)
            return;
        m_hangUpTimer.stop();
        const qint32 request = m_dropRequest;
        m_dropRequest = 0;
        // Phase and request are settled before the signals go out, so a handler that places a new
        // call at once finds the line idle.
        m_phase = Phase::Idle;
        Q_EMIT reply(request, result);
        Q_EMIT callState(kCall, LineCallState::Idle);
    }

    // `disconnected` tells a call that failed or was cut off from a caller who stopped ringing,
    // for whom just Idle is reported.
    void toIdle(bool disconnected)
    {
        m_phase = Phase::Idle;
        if (disconnected)
            Q_EMIT callState(kCall, LineCallState::Disconnected);
        Q_EMIT callState(kCall, LineCallState::Idle);
    }

    void readModem()
    {
        m_buffer += m_port->readAll();
        if (m_buffer.size() > 4096) // data of a connected call, no answer of the modem's
            m_buffer = m_buffer.right(256);
        for (const QByteArray &line : takeLines(m_buffer))
            modemSays(line);
    }

    void modemSays(const QByteArray &line)
    {
        // "CONNECT" is compared by its beginning because modems may add the speed, as in "CONNECT
        // 9600". These two tests come first, so neither line can reach the hang-up branch below.
        if (line.startsWith("RING")) {
            if (m_phase == Phase::Idle) {
                m_phase = Phase::Ringing;
                Q_EMIT callState(kCall, LineCallState::Offering);
            }
            // Each further ring restarts the wait, so the call counts as given up 10 seconds after
            // the last one.
            if (m_phase == Phase::Ringing)
                m_ringTimer.start();
        } else if (line.startsWith("CONNECT")) {
            if (m_phase == Phase::Dialing || m_phase == Phase::Answering) {
                m_phase = Phase::Connected;
                Q_EMIT callState(kCall, LineCallState::Connected);
            }
        } else if (m_phase == Phase::HangingUp) {
            // "NO CARRIER" confirms the hang-up even before "ATH" is sent. Any other answer,
            // "ERROR" included, is ignored in this phase and leaves the end to the hang-up timer.
            if ((line == "OK" && m_athSent) || line == "NO CARRIER")
                endHangUp(0);
        } else if (line == "BUSY") {
            // A busy number reports Busy and then Idle, without Disconnected.
            if (m_phase == Phase::Dialing) {
                m_phase = Phase::Idle;
                Q_EMIT callState(kCall, LineCallState::Busy);
                Q_EMIT callState(kCall, LineCallState::Idle);
            }
        } else if (line == "NO CARRIER" || line == "NO ANSWER" || line == "NO DIALTONE" || line == "ERROR") {
            if (m_phase == Phase::Dialing || m_phase == Phase::Answering || m_phase == Phase::Connected)
                toIdle(true);
        }
    }

    void portError(QSerialPort::SerialPortError error)
    {
        // A timeout comes from a blocking wait that ran out and says nothing about the modem's
        // presence.
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || m_gone)
            return;
        // The modem went away (unplugged): what was under way fails, and the line is closed.
        m_gone = true;
        m_hangUpTimer.stop();
        m_ringTimer.stop();
        // m_gone is already set, so an error raised while closing returns at the top instead of
        // reporting the loss twice.
        m_port->close();
        if (m_phase == Phase::HangingUp) {
            const qint32 request = m_dropRequest;
            m_dropRequest = 0;
            // A drop under way still gets its one reply; other phases end with lineClosed alone,
            // without a callState.
            Q_EMIT reply(request, LineErr::OperationFailed);
        }
        m_phase = Phase::Idle;
        Q_EMIT lineClosed();
    }

    std::unique_ptr<QSerialPort> m_port;
    std::shared_ptr<QSet<QString>> m_inUse;
    QString m_name;
    int m_guardMs;
    QTimer m_hangUpTimer, m_ringTimer;
    QByteArray m_buffer;
    Phase m_phase = Phase::Idle;
    qint32 m_requests = 0, m_dropRequest = 0;
    bool m_athSent = false, m_gone = false;
};

QList<SerialPortEntry> systemPorts()
{
    QList<SerialPortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString description = info.description().trimmed();
        ports << SerialPortEntry {info.portName(),
            description.isEmpty() ? info.portName()
                                  : QStringLiteral("%1 (%2)").arg(description, info.portName())};
    }
    // Sorted as text, so "COM10" comes before "COM2".
    std::sort(ports.begin(), ports.end(), [](const auto &a, const auto &b) { return a.port < b.port; });
    return ports;
}

} // namespace

AtModemLines::AtModemLines(std::function<QList<SerialPortEntry>()> ports)
    : m_list(ports ? std::move(ports) : std::function<QList<SerialPortEntry>()>(&systemPorts))
{
    refresh();
}

// Reads the ports anew. A device number is an index into this list and may mean another port
// afterwards; open lines go by port name and are not affected.
int AtModemLines::refresh()
{
    m_ports = m_list();
    return deviceCount();
}

qint32 AtModemLines::negotiate(quint32 device)
{
    if (device >= quint32(m_ports.size()))
        return LineErr::BadDeviceId;
    // An open line has already proved itself, and a probe would get in the way of its call.
    if (m_inUse->contains(m_ports.at(device).port))
        return 0;
    QSerialPort::SerialPortError error = QSerialPort::NoError;
    const auto port = openPort(m_ports.at(device), settingsFor(m_ports.at(device).port), &error);
    if (!port) // a port in use answers when its line is opened
        return error == QSerialPort::PermissionError ? 0 : LineErr::IncompatibleApiVersion;
    // A port without a modem stays silent, so this can block for about probeMs.
    return command(*port, "AT", probeMs) == "OK" ? 0 : LineErr::IncompatibleApiVersion;
}

qint32 AtModemLines::capabilities(quint32 device, LineCaps *caps)
{
    if (device >= quint32(m_ports.size()))
        return LineErr::BadDeviceId;
    const SerialPortEntry &entry = m_ports.at(device);
    caps->name = entry.name;
    caps->voiceBearer = true;
    caps->dataModem = true;
    if (m_inUse->contains(entry.port)) {
        caps->makeCall = true;
        return 0;
    }
    QSerialPort::SerialPortError error = QSerialPort::NoError;
    const auto port = openPort(entry, settingsFor(entry.port), &error);
    // A port that cannot be opened now is reported as able to call; one that opens has to accept
    // "ATX3".
    caps->makeCall = !port || command(*port, "ATX3", probeMs) == "OK";
    return 0;
}

qint32 AtModemLines::open(quint32 device, OpenMode mode, std::unique_ptr<LineDevice> *line)
{
    if (device >= quint32(m_ports.size()))
        return LineErr::BadDeviceId;
    const SerialPortEntry &entry = m_ports.at(device);
    if (m_inUse->contains(entry.port))
        return LineErr::Allocated;
    const LineSettings settings = settingsFor(entry.port);
    QSerialPort::SerialPortError error = QSerialPort::NoError;
    auto port = openPort(entry, settings, &error);
    if (!port)
        return error == QSerialPort::PermissionError    ? LineErr::Allocated
            : error == QSerialPort::DeviceNotFoundError ? LineErr::NoDevice
                                                        : LineErr::ResourceUnavail;
    // Just an owner sets the modem up; in other modes the line opens without a command being sent.
    // A refused init string fails the open, and the port closes again on return, while the answer
    // to "ATX3" is not looked at.
    if (mode == OpenMode::Owner) {
        const QByteArray init = initCommand(settings.init);
        if (!init.isEmpty() && command(*port, init, kInitMs) != "OK")
            return LineErr::OperationFailed;
        command(*port, "ATX3", probeMs);
    }
    *line = std::make_unique<AtLine>(std::move(port), m_inUse, entry.port, hangUpMs, guardMs);
    return 0;
}

// The port's name, which stays the same when a refresh changes the device numbers; a null string
// for an unknown device.
QString AtModemLines::settingsKey(quint32 device) const
{
    return device < quint32(m_ports.size()) ? m_ports.at(device).port : QString();
}

// Built from the same digits as makeCall sends, less the final CR.
QString AtModemLines::dialString(quint32, const QString &number) const
{
    return QString::fromLatin1("ATD" + DialDigits(number));
}

// Keeps what a dial command understands and leaves out the rest: "+49 (30) 12-34w5" becomes
// "+49301234W5". P, W and T are accepted in either case and sent as capitals, but A to D just as
// capitals. CR and ";" are dropped too, so a number cannot end the command early.
QByteArray AtModemLines::DialDigits(const QString &number)
{
    QByteArray digits;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'D') || u == '*' || u == '#' || u == '+' || u == ','
            || u == '!' || u == '@')
            digits += char(u);
        else if (u == 'p' || u == 'P' || u == 'w' || u == 'W' || u == 't' || u == 'T')
            digits += char(c.toUpper().unicode());
        // Counts the characters kept, not those read, so blanks and brackets do not use up the
        // limit of 80.
        if (digits.size() >= kMaxDigits)
            break;
    }
    return digits;
}

LineService *CreateAtModemLines(std::function<QList<SerialPortEntry>()> ports)
{
    return new AtModemLines(std::move(ports));
}

} // namespace zt
