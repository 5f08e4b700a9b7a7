#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zt {

// The time-server list "servers.dat" in the program folder: one host per line.
QString ServerListFile();
// Lines of the file in order (CR LF, LF or CR ends a line; a final line end adds no line; an
// empty line is an entry). A missing file gives an empty list.
QStringList LoadServerList(const QString &path);
// Writes the lines with CR LF ends; false when the file cannot be written.
bool SaveServerList(const QString &path, const QStringList &servers);

// The server of the current or last synchronisation; the server edit dialog hands its result
// back through the same string.
QString &TimeServerName();

// A moment as the notices show it: the system's short date and long time, local time.
QString NoticeDateTime(const QDateTime &moment);

// One synchronisation of the system clock against the server chosen by TimeHost, with the
// TimePort and TimeTOut settings, reported through notices titled "Synchronize Time" (network
// errors: "Error"). A missing server list is only logged; an empty server line does nothing.
// A TimeHost outside the list throws zt::Error to the caller.
void SynchronizeTime();

} // namespace zt
