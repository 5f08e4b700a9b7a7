/*
 * Loads and saves the speed and init string of one port through IniFile, with sectionOf() naming
 * the section for both directions, so that ReadModemSettings looks where WriteModemSettings has
 * stored.
 */
#include "telephony/ModemSettings.h"

#include "core/IniFile.h"

namespace zt {

namespace {

constexpr int kMaxInit = 60;

QString sectionOf(const QString &port)
{
    return QStringLiteral("Modem ") + port;
}

} // namespace

const QList<int> &ModemSpeeds()
{
    static const QList<int> speeds {
        300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    return speeds;
}

LineSettings ReadModemSettings(const QString &configFile, const QString &port)
{
    LineSettings settings;
    if (port.isEmpty())
        return settings;
    const IniFile ini(configFile);
    const int speed = ini.readInteger(sectionOf(port), QStringLiteral("Speed"), settings.speed);
    if (ModemSpeeds().contains(speed))
        settings.speed = speed;
    settings.init = ini.readString(sectionOf(port), QStringLiteral("Init"), settings.init).left(kMaxInit);
    return settings;
}

bool WriteModemSettings(
    const QString &configFile, const QString &port, const LineSettings &settings, QString *error)
{
    IniFile ini(configFile);
    if (!ini.ok()) {
        *error = ini.error();
        return false;
    }
    // The speed is written as given; ModemSpeeds() is consulted only when reading, where a stored
    // 12345 would be passed over and the default kept.
    ini.writeInteger(sectionOf(port), QStringLiteral("Speed"), settings.speed);
    ini.writeString(sectionOf(port), QStringLiteral("Init"), settings.init.left(kMaxInit));
    return ini.save(error);
}

} // namespace zt
