#pragma once

#include "platform/TelephoneLine.h"

#include <QList>
#include <QSet>

namespace zt {

// Modems that speak AT commands on a serial port (classic data modems, USB modems with a tty).
// A device answers when it replies OK to "AT"; it can place calls when it takes ATX3 (busy and
// dial-tone detection). ATD dials, ATA answers a RING, ATH hangs up (after the +++ escape when
// the call carries data). The port is open only while its line is. Built into the service
// module, so that Qt Serial Port and libudev are loaded only when a line is first needed.
class AtModemLines final : public LineService {
public:
    // The ports to offer; unset: the serial ports the system lists.
    explicit AtModemLines(std::function<QList<SerialPortEntry>()> ports = {});

    int refresh() override;
    int deviceCount() const override { return int(m_ports.size()); }
    qint32 negotiate(quint32 device) override;
    qint32 capabilities(quint32 device, LineCaps *caps) override;
    qint32 open(quint32 device, OpenMode mode, std::unique_ptr<LineDevice> *line) override;
    QString settingsKey(quint32 device) const override;
    QString dialString(quint32 device, const QString &number) const override;

    // The dial string characters a modem takes; anything else (a CR above all, which would end
    // the command) is left out.
    static QByteArray DialDigits(const QString &number);

    // How long a probe waits for the modem's answer to one command.
    int probeMs = 800;
    // How long a hang-up waits for the modem before it is taken as failed.
    int hangUpMs = 5000;
    // The silence the +++ escape needs on each side.
    int guardMs = 1100;

private:
    std::function<QList<SerialPortEntry>()> m_list;
    QList<SerialPortEntry> m_ports;
    // The ports our open lines hold: never probed behind their backs.
    std::shared_ptr<QSet<QString>> m_inUse = std::make_shared<QSet<QString>>();
};

} // namespace zt
