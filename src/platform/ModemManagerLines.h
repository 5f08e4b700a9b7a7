#pragma once

#include "platform/TelephoneLine.h"

#include <QDBusConnection>
#include <QStringList>

namespace zt {

// The voice-capable modems of ModemManager (org.freedesktop.ModemManager1) on the system bus.
// A call is Voice.CreateCall with the number and Call.Start; an incoming call (CallAdded in the
// ringing-in state) is answered by Call.Accept; Call.Hangup ends it and Voice.DeleteCall frees
// it. Call states: active is connected, terminated is disconnected (busy when the network
// refused the call).
class ModemManagerLines final : public LineService {
public:
    explicit ModemManagerLines(const QDBusConnection &bus = QDBusConnection::systemBus());

    int refresh() override;
    int deviceCount() const override { return int(m_modems.size()); }
    qint32 negotiate(quint32 device) override;
    qint32 capabilities(quint32 device, LineCaps *caps) override;
    qint32 open(quint32 device, OpenMode mode, std::unique_ptr<LineDevice> *line) override;
    QString settingsKey(quint32 device) const override;
    QString dialString(quint32 device, const QString &number) const override;

    // ModemManager takes digits, '+', '*' and '#' only.
    static QString DialNumber(const QString &number);

private:
    QVariant property(quint32 device, const char *interface, const char *name) const;

    QDBusConnection m_bus;
    QStringList m_modems; // object paths
};

} // namespace zt
