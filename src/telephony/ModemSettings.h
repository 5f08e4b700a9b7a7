#pragma once

#include "platform/TelephoneLine.h"

#include <QList>
#include <QString>

namespace zt {

// The speeds a port may be set to.
const QList<int> &ModemSpeeds();

// A port's settings are kept in config.ini, in a section "Modem <port>" with the keys "Speed"
// and "Init"; an unknown speed gives the default and the init string is cut to 60 characters.
LineSettings ReadModemSettings(const QString &configFile, const QString &port);
// False with *error set when the file could not be written.
bool WriteModemSettings(
    const QString &configFile, const QString &port, const LineSettings &settings, QString *error);

} // namespace zt
